// Lists what a .riv file holds: artboards, their animations, state machines,
// layers and inputs; optionally renders a frame to a PNG.
//   riv_info FILE...
//   riv_info --render OUT.png [--size N] [--time SECONDS] [--machine NAME]
//               [--set INPUT=VALUE]... FILE
// --render plays the first animation for --time seconds (or, with --machine,
// runs that state machine with the inputs set) in 1/60 s steps.
#include "platform/riv/riv_model.h"
#include "platform/riv/riv_reader.h"
#include "platform/riv/riv_renderer.h"
#include "platform/riv/riv_runtime.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

using namespace platform::riv;

// Names a stored loop mode for printing; any value other than 0 to 2 prints as unknown.
const char *loopName(std::uint32_t loop)
{
    switch (loop) {
    case 0: return "one-shot";
    case 1: return "loop";
    case 2: return "ping-pong";
    default: return "unknown loop";
    }
}

const char *inputKind(std::uint32_t t)
{
    switch (t) {
    case type::StateMachineNumber: return "number";
    case type::StateMachineBool: return "bool";
    case type::StateMachineTrigger: return "trigger";
    default: return "unknown";
    }
}

void print(const RivFile &file)
{
    std::printf("format %u.%u, %zu artboard(s)\n", file.majorVersion, file.minorVersion, file.artboards.size());
    for (std::size_t i = 0; i < file.artboards.size(); ++i) {
        const Artboard &ab = file.artboards[i];
        // Objects of type None are left out of the printed count.
        std::size_t live = 0;
        for (const Component &c : ab.objects)
            live += c.type != type::None;
        std::printf("artboard %zu \"%s\" %gx%g, %zu objects\n", i, qPrintable(ab.name()), double(ab.self().width),
                    double(ab.self().height), live);
        for (std::size_t a = 0; a < ab.animations.size(); ++a) {
            const LinearAnimation &an = ab.animations[a];
            std::printf("  animation %zu \"%s\" %u frames at %u fps, %s\n", a, qPrintable(an.name), an.duration, an.fps,
                        loopName(an.loop));
        }
        for (std::size_t m = 0; m < ab.stateMachines.size(); ++m) {
            const StateMachine &sm = ab.stateMachines[m];
            std::printf("  state machine %zu \"%s\"\n", m, qPrintable(sm.name));
            for (std::size_t n = 0; n < sm.inputs.size(); ++n) {
                const Input &in = sm.inputs[n];
                if (in.type == type::StateMachineNumber)
                    std::printf("    input %zu \"%s\" number = %g\n", n, qPrintable(in.name), double(in.numberValue));
                else if (in.type == type::StateMachineBool)
                    std::printf("    input %zu \"%s\" bool = %s\n", n, qPrintable(in.name), in.boolValue ? "true" : "false");
                else
                    std::printf("    input %zu \"%s\" %s\n", n, qPrintable(in.name), inputKind(in.type));
            }
            for (std::size_t l = 0; l < sm.layers.size(); ++l) {
                std::size_t transitions = 0;
                for (const LayerState &s : sm.layers[l].states)
                    transitions += s.transitions.size();
                std::printf("    layer %zu \"%s\": %zu states, %zu transitions\n", l, qPrintable(sm.layers[l].name),
                            sm.layers[l].states.size(), transitions);
            }
        }
    }
}

// Any argument that is not a known flag is taken as the file, and the last one wins. A flag given
// last with no value gets an empty string, so --size or --time becomes 0.
int renderFrame(int argc, char **argv)
{
    QString out, machineName, file;
    int size = 512;
    double time = 0;
    QStringList sets;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Consumes the following argument by advancing the loop index.
        auto next = [&] { return i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString(); };
        if (arg == QStringLiteral("--render"))
            out = next();
        else if (arg == QStringLiteral("--size"))
            size = next().toInt();
        else if (arg == QStringLiteral("--time"))
            time = next().toDouble();
        else if (arg == QStringLiteral("--machine"))
            machineName = next();
        else if (arg == QStringLiteral("--set"))
            sets << next();
        else
            file = arg;
    }
    const ReadResult r = readRivFile(file);
    if (!r.file) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error));
        return 1;
    }
    ArtboardInstance ab(r.file);
    std::unique_ptr<StateMachineInstance> sm;
    std::unique_ptr<LinearAnimationInstance> anim;
    if (!machineName.isEmpty()) {
        // If several machines share the name, the last one is used.
        for (const StateMachine &m : ab.model().stateMachines)
            if (m.name == machineName)
                sm = std::make_unique<StateMachineInstance>(&m, &ab);
        if (!sm) {
            std::fprintf(stderr, "no state machine \"%s\"\n", qPrintable(machineName));
            return 1;
        }
        // The machine is advanced by zero once before its inputs are set.
        sm->advance(0);
        for (const QString &s : sets) {
            // Without '=', indexOf gives -1, so the whole text becomes the name and the value
            // parses as 0.
            const int eq = s.indexOf(QLatin1Char('='));
            // Unknown inputs are reported but do not stop the render.
            if (!sm->setNumber(sm->numberInput(s.left(eq)), s.mid(eq + 1).toDouble()))
                std::fprintf(stderr, "no number input \"%s\"\n", qPrintable(s.left(eq)));
        }
    } else if (!ab.model().animations.empty()) {
        // Without --machine only the first animation plays; with neither, the artboard is drawn as
        // loaded.
        anim = std::make_unique<LinearAnimationInstance>(&ab.model().animations.front(), &ab);
        anim->apply(1);
        ab.update();
    }
    auto step = [&](double dt) {
        if (sm)
            sm->advance(dt);
        if (anim) {
            anim->advance(dt);
            anim->apply(1);
            ab.update();
        }
    };
    step(0);
    // The small margin absorbs rounding in the summed steps, so --time 1 takes exactly 60 steps.
    for (double t = 0; t < time - 1e-9; t += 1.0 / 60)
        step(1.0 / 60);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Opaque dark grey background, so transparent parts of the art stay visible.
    image.fill(0xFF202020);
    QPainter p(&image);
    render(p, ab, QRectF(0, 0, size, size), FitMode::Contain);
    p.end();
    if (!image.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // --render must come first and have at least one more argument; a lone "--render" is treated
    // as a file name.
    if (argc > 2 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--render"))
        return renderFrame(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: riv_info FILE...\n");
        return 2;
    }
    int status = 0;
    // A file that fails to read sets the exit status to 1, but the remaining files are still
    // listed.
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const ReadResult r = readRivFile(path);
        if (!r.file) {
            std::fprintf(stderr, "%s\n", qPrintable(r.error));
            status = 1;
            continue;
        }
        // Headers separate the output only when more than one file is given.
        if (argc > 2)
            std::printf("== %s\n", argv[i]);
        print(*r.file);
    }
    return status;
}
