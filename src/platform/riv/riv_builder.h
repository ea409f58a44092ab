#pragma once

#include "riv_model.h"

#include <QPointF>
#include <QString>

#include <utility>
#include <vector>

namespace platform::riv {

// Helps build a model by hand (our own art, tests, benchmarks). Objects are
// appended in call order, so their ids are the order of the calls; the first
// drawable made is drawn on top.
class ArtboardBuilder
{
public:
    // Adds an artboard to `file`. The builder keeps a pointer into `file`:
    // add no other artboard to it while this builder is in use.
    ArtboardBuilder(RivFile &file, const QString &name, float width, float height);

    Artboard &artboard() { return *_artboard; }
    Component &at(int id) { return _artboard->objects[std::size_t(id)]; }

    int node(int parent, const QString &name, float x = 0, float y = 0, float rotation = 0);
    int shape(int parent, const QString &name, float x = 0, float y = 0, float rotation = 0);
    int ellipse(int parent, float width, float height, float x = 0, float y = 0);
    int rectangle(int parent, float width, float height, float cornerRadius = 0, float x = 0, float y = 0);
    // A path of straight vertices.
    int polygon(int parent, const std::vector<QPointF> &points, bool closed, float x = 0, float y = 0);
    int pointsPath(int parent, bool closed, float x = 0, float y = 0);
    int straightVertex(int path, QPointF p, float radius = 0);
    int cubicVertex(int path, QPointF p, float inRotation, float inDistance, float outRotation, float outDistance);

    // A fill (or stroke) with a solid colour; returns the colour object.
    int fill(int shape, std::uint32_t argb, std::uint32_t fillRule = 0);
    int stroke(int shape, std::uint32_t argb, float thickness, std::uint32_t cap = 0, std::uint32_t join = 0);
    using Stops = std::vector<std::pair<float, std::uint32_t>>;
    // A fill or stroke (`strokeWidth` > 0) with a gradient; returns the gradient object.
    int linearGradient(int shape, QPointF start, QPointF end, const Stops &stops, float strokeWidth = 0);
    int radialGradient(int shape, QPointF centre, float radius, const Stops &stops, float strokeWidth = 0);

    int cubicEase(float x1, float y1, float x2, float y2);

    LinearAnimation &animation(const QString &name, std::uint32_t durationFrames, Loop loop, std::uint32_t fps = 60);
    // Appends a keyframe; keyframes of one property must come in ascending frames.
    static void key(LinearAnimation &a, int objectId, std::uint16_t propertyKey, std::uint32_t frame, float value,
                    std::uint32_t interpolation = 1, std::uint32_t interpolatorId = kNoId);
    static void keyColor(LinearAnimation &a, int objectId, std::uint16_t propertyKey, std::uint32_t frame, std::uint32_t argb,
                         std::uint32_t interpolation = 1, std::uint32_t interpolatorId = kNoId);

private:
    int add(Component c);
    int paint(int shape, std::uint32_t paintType, float strokeWidth);
    static KeyedProperty &property(LinearAnimation &a, int objectId, std::uint16_t propertyKey);

    Artboard *_artboard;
};

} // namespace platform::riv
