/*
 * Parses a .riv byte buffer into a shared RivFile, or returns a null file with the first error
 * message. ByteReader walks the bytes. Importer checks the header and the table of contents, then
 * reads objects one at a time into RawObject, keeping only the properties its type carries.
 * place() attaches each object under the newest open artboard, animation, keyed object, state
 * machine, layer, state or transition, using sequence numbers in _opened. When the next artboard
 * starts, and at end of input, closeLayer() and closeArtboard() drop entries that point at
 * nothing, putting placeholders where indices must stay.
 */
#include "riv_reader.h"

#include "riv_properties.h"

#include <QFile>

#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace platform::riv {

namespace {

// Holds a non-owning view of the input. Each read checks the remaining length first, and returns
// false with no partial effect when too few bytes are left.
class ByteReader
{
public:
    // The view is not copied, so the caller's buffer must outlive the reader and every view that
    // bytes() returns.
    explicit ByteReader(QByteArrayView bytes) : _p(reinterpret_cast<const unsigned char *>(bytes.data())), _end(_p + bytes.size()) {}

    bool atEnd() const { return _p >= _end; }
    std::size_t remaining() const { return static_cast<std::size_t>(_end - _p); }

    // Decodes an unsigned LEB128: seven bits per byte, low group first, high bit meaning another
    // byte follows. For example 0xAC 0x02 gives 0x2C | (2 << 7) = 300.
    bool varUint(std::uint64_t &out)
    {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (_p >= _end)
                return false;
            const unsigned char b = *_p++;
            // At shift 63 only one bit still fits, so any payload bit above the lowest means the
            // value overflows 64 bits.
            if (shift == 63 && (b & 0x7E) != 0)
                return false;  // more than 64 bits
            value |= std::uint64_t(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                out = value;
                return true;
            }
        }
        // Reached when the tenth byte still has its continuation bit set.
        return false;
    }
    bool u32(std::uint32_t &out)
    {
        if (remaining() < 4)
            return false;
        // Little-endian, whatever the host byte order is.
        out = std::uint32_t(_p[0]) | (std::uint32_t(_p[1]) << 8) | (std::uint32_t(_p[2]) << 16) | (std::uint32_t(_p[3]) << 24);
        _p += 4;
        return true;
    }
    bool f32(float &out)
    {
        std::uint32_t bits;
        if (!u32(bits))
            return false;
        // Reinterprets the 32 bits as an IEEE float without breaking aliasing rules.
        std::memcpy(&out, &bits, 4);
        return true;
    }
    bool byte(unsigned char &out)
    {
        if (_p >= _end)
            return false;
        out = *_p++;
        return true;
    }
    // The view points into the input rather than holding a copy.
    bool bytes(std::uint64_t length, QByteArrayView &out)
    {
        if (length > remaining())
            return false;
        out = QByteArrayView(reinterpret_cast<const char *>(_p), qsizetype(length));
        _p += length;
        return true;
    }
    bool skip(std::uint64_t length)
    {
        if (length > remaining())
            return false;
        _p += length;
        return true;
    }

private:
    const unsigned char *_p;
    const unsigned char *_end;
};

// One decoded property. Only the member that fits backing is filled: u for Uint and Color, f for
// Float, b for Bool, s for String.
struct Value
{
    std::uint16_t key = 0;
    Backing backing = Backing::Uint;
    std::uint32_t u = 0;
    float f = 0;
    bool b = false;
    QString s;
};

// An object as read from the wire, before place() attaches it anywhere.
struct RawObject
{
    std::uint32_t type = 0;
    std::vector<Value> values;

    // Linear search. If a key is repeated, the first occurrence wins.
    const Value *find(std::uint16_t key) const
    {
        for (const Value &v : values)
            if (v.key == key)
                return &v;
        return nullptr;
    }
    std::uint32_t u(std::uint16_t key, std::uint32_t fallback) const { auto v = find(key); return v ? v->u : fallback; }
    float f(std::uint16_t key, float fallback) const { auto v = find(key); return v ? v->f : fallback; }
    bool b(std::uint16_t key, bool fallback) const { auto v = find(key); return v ? v->b : fallback; }
    QString s(std::uint16_t key) const { auto v = find(key); return v ? v->s : QString(); }
};

// Single use: construct it over the bytes and call run() once. All parsing state lives in the
// members.
class Importer
{
public:
    explicit Importer(QByteArrayView bytes) : _in(bytes) {}

    // _file points into the shared_ptr made here, and the placing code fills it in. The file is
    // handed out only when no error was recorded.
    ReadResult run()
    {
        auto file = std::make_shared<RivFile>();
        _file = file.get();
        if (!header())
            return {nullptr, _error};
        while (!_in.atEnd()) {
            RawObject raw;
            if (!readObject(raw))
                return {nullptr, _error};
            // The count goes up after each object is read, so input of exactly kMaxRivObjects
            // objects is still accepted.
            if (++_objectCount > kMaxRivObjects)
                return {nullptr, QStringLiteral("too many objects (more than %1)").arg(kMaxRivObjects)};
            place(raw);
            if (!_error.isEmpty())
                return {nullptr, _error};
        }
        // The last artboard is never followed by another Artboard object, so it has to be checked
        // here; this also closes any open layer.
        closeArtboard();
        if (!_error.isEmpty())
            return {nullptr, _error};
        if (file->artboards.empty())
            return {nullptr, QStringLiteral("the file holds no artboard")};
        return {file, QString()};
    }

private:
    // Keeps only the first message, since later failures are usually consequences of it. Returns
    // false so callers can write return fail(...).
    bool fail(const QString &why)
    {
        if (_error.isEmpty())
            _error = why;
        return false;
    }

    // The layout is the four bytes RIVE, then major, minor and file id as varuints. Next come the
    // property keys, ended by 0, and then 2-bit backing codes packed four to a 32-bit word.
    bool header()
    {
        QByteArrayView magic;
        if (!_in.bytes(4, magic) || magic != QByteArrayView("RIVE"))
            return fail(QStringLiteral("not a .riv file (no RIVE fingerprint)"));
        std::uint64_t major = 0, minor = 0, fileId = 0;
        if (!_in.varUint(major) || !_in.varUint(minor) || !_in.varUint(fileId))
            return fail(QStringLiteral("truncated header"));
        // Only major version 7 is accepted. The minor version is recorded but not checked.
        if (major != 7)
            return fail(QStringLiteral("unsupported format version %1 (expected 7)").arg(major));
        _file->majorVersion = 7;
        // Clamped rather than rejected. A minor version of 2^33 is stored as 0xFFFFFFFF.
        _file->minorVersion = std::uint32_t(std::min<std::uint64_t>(minor, 0xFFFFFFFFu));
        _file->fileId = std::uint32_t(std::min<std::uint64_t>(fileId, 0xFFFFFFFFu));
        // Keys in the table of contents let the reader skip properties it does not know.
        std::vector<std::uint32_t> keys;
        for (;;) {
            std::uint64_t key = 0;
            if (!_in.varUint(key))
                return fail(QStringLiteral("truncated table of contents"));
            if (key == 0)
                break;
            if (key > 0xFFFF)
                return fail(QStringLiteral("table of contents key %1 out of range").arg(key));
            // Caps the table at 65536 keys, so the code words that follow can cost at most 16384
            // words.
            if (keys.size() >= 0x10000)
                return fail(QStringLiteral("table of contents too long"));
            keys.push_back(std::uint32_t(key));
        }
        // Code i sits in bits 2*(i%4) of word i/4. With 5 keys, two words are read, and key 4 uses
        // bits 0–1 of the second word.
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i % 4 == 0 && !_in.u32(word))
                return fail(QStringLiteral("truncated table of contents"));
            // Two bits can only give 0–3, which is Uint, String, Float or Color. Bool never comes
            // from the table.
            const unsigned code = (word >> (2 * (i % 4))) & 3u;
            _toc[keys[i]] = code;
        }
        return true;
    }

    // Reads one object: its type key and every property, keeping the ones its
    // type carries and skipping the others by their wire form.
    bool readObject(RawObject &raw)
    {
        std::uint64_t typeKey = 0;
        if (!_in.varUint(typeKey))
            return fail(QStringLiteral("truncated object"));
        if (typeKey > 0x7FFFFFFF)
            return fail(QStringLiteral("object type %1 out of range").arg(typeKey));
        raw.type = std::uint32_t(typeKey);
        // Properties of an unknown type are all skipped, but the object still goes to place(),
        // which reserves an index for it.
        const bool known = isKnownType(raw.type);
        for (;;) {
            std::uint64_t key = 0;
            if (!_in.varUint(key))
                return fail(QStringLiteral("truncated object of type %1").arg(typeKey));
            if (key == 0)
                return true;
            if (key > 0xFFFF)
                return fail(QStringLiteral("property key %1 out of range").arg(key));
            // A backing in the library's own table overrides what the file's table of contents
            // says for the same key.
            const PropertyInfo *info = propertyInfo(std::uint32_t(key));
            Backing backing;
            if (info) {
                backing = info->backing;
            } else {
                auto it = _toc.find(std::uint32_t(key));
                if (it == _toc.end())
                    return fail(QStringLiteral("property key %1 is neither known nor in the table of contents").arg(key));
                backing = Backing(it->second);
            }
            // A property is decoded only when the type, the key and the pairing of the two are all
            // known.
            const bool keep = known && info && typeHasProperty(raw.type, std::uint32_t(key));
            if (!keep) {
                // A Bool is skipped as a varuint. For the value bytes 0 and 1 this uses the same
                // single byte that readValue() would read.
                if (!skipValue(backing == Backing::Bool ? Backing::Uint : backing))
                    return fail(QStringLiteral("truncated property %1").arg(key));
                continue;
            }
            Value v;
            v.key = std::uint16_t(key);
            v.backing = backing;
            if (!readValue(v))
                return false;
            raw.values.push_back(std::move(v));
        }
    }

    // Advances past one value without decoding it. Returns false when the input runs out.
    bool skipValue(Backing backing)
    {
        std::uint64_t n = 0;
        switch (backing) {
        case Backing::Uint:
        case Backing::Bool: return _in.varUint(n);
        case Backing::String: return _in.varUint(n) && _in.skip(n);
        case Backing::Float:
        case Backing::Color: return _in.skip(4);
        }
        return false;
    }

    bool readValue(Value &v)
    {
        switch (v.backing) {
        case Backing::Uint: {
            std::uint64_t n = 0;
            if (!_in.varUint(n))
                return fail(QStringLiteral("truncated property %1").arg(v.key));
            if (n > 0xFFFFFFFFu)
                return fail(QStringLiteral("property %1 value out of range").arg(v.key));
            v.u = std::uint32_t(n);
            return true;
        }
        case Backing::Bool: {
            unsigned char b = 0;
            if (!_in.byte(b))
                return fail(QStringLiteral("truncated property %1").arg(v.key));
            // Only the byte 1 reads as true. Any other byte, 2 included, reads as false.
            v.b = b == 1;
            return true;
        }
        case Backing::Float:
            if (!_in.f32(v.f))
                return fail(QStringLiteral("truncated property %1").arg(v.key));
            return true;
        case Backing::Color:
            if (!_in.u32(v.u))
                return fail(QStringLiteral("truncated property %1").arg(v.key));
            return true;
        case Backing::String: {
            std::uint64_t n = 0;
            QByteArrayView bytes;
            if (!_in.varUint(n) || !_in.bytes(n, bytes))
                return fail(QStringLiteral("truncated text in property %1").arg(v.key));
            // Converted at once, so the string does not depend on the input buffer.
            v.s = QString::fromUtf8(bytes);
            return true;
        }
        }
        return false;
    }

    // ---- placing objects with the format's attach rules ----

    enum Context { CtxArtboard, CtxAnimation, CtxKeyedObject, CtxKeyedProperty, CtxMachine, CtxLayer, CtxState, CtxTransition, CtxCount };

    // Each context records the sequence number of its latest opening, and 0 means closed.
    // Comparing these numbers lets placeUnknown() find the most recently opened list.
    void open(Context c)
    {
        // The accessors below rely on a rule: a context is open only if its parent is, and the
        // parent's last element is the one it belongs to. Closing the inner contexts here keeps
        // that rule.
        _opened[c] = ++_sequence;
        // Opening a context closes the ones that live inside it.
        auto closeFrom = [this](Context first, Context last) {
            for (int i = first; i <= last; ++i)
                _opened[i] = 0;
        };
        switch (c) {
        case CtxArtboard: closeFrom(CtxAnimation, CtxTransition); break;
        case CtxAnimation: closeFrom(CtxKeyedObject, CtxKeyedProperty); break;
        case CtxKeyedObject: closeFrom(CtxKeyedProperty, CtxKeyedProperty); break;
        case CtxMachine: closeFrom(CtxLayer, CtxTransition); break;
        case CtxLayer: closeFrom(CtxState, CtxTransition); break;
        case CtxState: closeFrom(CtxTransition, CtxTransition); break;
        default: break;
        }
    }
    // Each accessor returns the last element of its parent's list. It is null exactly when the
    // context is closed.
    bool isOpen(Context c) const { return _opened[c] != 0; }

    Artboard *artboard() { return isOpen(CtxArtboard) ? &_file->artboards.back() : nullptr; }
    LinearAnimation *animation() { return isOpen(CtxAnimation) ? &artboard()->animations.back() : nullptr; }
    KeyedObject *keyedObject() { return isOpen(CtxKeyedObject) ? &animation()->keyedObjects.back() : nullptr; }
    KeyedProperty *keyedProperty() { return isOpen(CtxKeyedProperty) ? &keyedObject()->properties.back() : nullptr; }
    StateMachine *machine() { return isOpen(CtxMachine) ? &artboard()->stateMachines.back() : nullptr; }
    Layer *layer() { return isOpen(CtxLayer) ? &machine()->layers.back() : nullptr; }
    LayerState *state() { return isOpen(CtxState) ? &layer()->states.back() : nullptr; }
    Transition *transition() { return isOpen(CtxTransition) ? &state()->transitions.back() : nullptr; }

    // Copies each kept value into the Component field for its key. A value whose backing does not
    // fit that field's kind is ignored, so the field keeps its default.
    static Component toComponent(const RawObject &raw)
    {
        Component c;
        c.type = raw.type;
        for (const Value &v : raw.values) {
            // Key 4 is read into the name rather than into a numeric field.
            if (v.key == 4) {
                c.name = v.s;
            } else if (float *f = floatField(c, v.key); f && v.backing == Backing::Float) {
                *f = v.f;
            } else if (std::uint32_t *u = uintField(c, v.key); u && (v.backing == Backing::Uint || v.backing == Backing::Color)) {
                *u = v.u;
            } else if (bool *b = boolField(c, v.key); b && v.backing == Backing::Bool) {
                *b = v.b;
            }
        }
        return c;
    }

    // Objects are attached in file order, and a child's index in its parent's list is the id other
    // objects use to refer to it. Anything with no open parent is dropped.
    void place(const RawObject &raw)
    {
        const std::uint32_t t = raw.type;
        if (t == type::Backboard) {
            _sawBackboard = true;
            return;
        }
        if (t == type::Artboard) {
            // Artboards that come before the backboard are ignored, and so is everything that
            // would attach to them.
            if (!_sawBackboard)
                return;  // an artboard needs the backboard before it
            // The previous artboard is checked before a new one becomes artboard().
            closeArtboard();
            _file->artboards.emplace_back();
            _file->artboards.back().objects.push_back(toComponent(raw));
            open(CtxArtboard);
            return;
        }
        // Unknown types still use up an index in the list where they land.
        if (!isKnownType(t)) {
            placeUnknown();
            return;
        }
        // Components and interpolators share one artboard list. The artboard's own component is
        // index 0, since it was pushed when the artboard opened.
        if (isA(t, type::Component) || t == type::CubicEaseInterpolator) {
            if (Artboard *ab = artboard())
                ab->objects.push_back(toComponent(raw));
            return;
        }
        switch (t) {
        case type::LinearAnimation:
            if (Artboard *ab = artboard()) {
                LinearAnimation a;
                // Any property missing from the object keeps the fallback given here.
                a.name = raw.s(55);
                a.fps = raw.u(56, 60);
                a.duration = raw.u(57, 60);
                a.speed = raw.f(58, 1);
                a.loop = raw.u(59, 0);
                a.workStart = raw.u(60, kNoId);
                a.workEnd = raw.u(61, kNoId);
                a.enableWorkArea = raw.b(62, false);
                a.quantize = raw.b(376, false);
                ab->animations.push_back(std::move(a));
                open(CtxAnimation);
            }
            return;
        case type::KeyedObject:
            if (LinearAnimation *a = animation()) {
                // The object id is checked only when the artboard closes.
                a->keyedObjects.push_back(KeyedObject{raw.u(51, 0), {}});
                open(CtxKeyedObject);
            }
            return;
        case type::KeyedProperty:
            if (KeyedObject *o = keyedObject()) {
                o->properties.push_back(KeyedProperty{raw.u(53, 0), {}});
                open(CtxKeyedProperty);
            }
            return;
        case type::KeyFrameDouble:
        case type::KeyFrameColor:
            if (KeyedProperty *p = keyedProperty()) {
                KeyFrame k;
                k.type = t;
                k.frame = raw.u(67, 0);
                k.interpolationType = raw.u(68, 0);
                k.interpolatorId = raw.u(69, kNoId);
                k.value = raw.f(70, 0);
                k.color = raw.u(88, 0);
                p->keyFrames.push_back(k);
            }
            return;
        case type::StateMachine:
            if (Artboard *ab = artboard()) {
                // The previous machine's open layer is checked before a new machine takes over
                // machine().
                closeLayer();
                StateMachine m;
                m.name = raw.s(55);
                ab->stateMachines.push_back(std::move(m));
                open(CtxMachine);
            }
            return;
        case type::StateMachineNumber:
        case type::StateMachineBool:
        case type::StateMachineTrigger:
            if (StateMachine *m = machine()) {
                Input in;
                in.type = t;
                in.name = raw.s(138);
                in.numberValue = raw.f(140, 0);
                in.boolValue = raw.b(141, false);
                m->inputs.push_back(std::move(in));
            }
            return;
        case type::StateMachineLayer:
            if (StateMachine *m = machine()) {
                // The previous layer of this machine is checked before the new one replaces it in
                // layer().
                closeLayer();
                m->layers.push_back(Layer{raw.s(138), {}});
                open(CtxLayer);
            }
            return;
        case type::EntryState:
        case type::AnyState:
        case type::ExitState:
        case type::AnimationState:
        case type::BlendState1DInput:
            if (Layer *l = layer()) {
                LayerState s;
                s.type = t;
                s.flags = raw.u(536, 0);
                s.speed = raw.f(292, 1);
                s.animationId = raw.u(149, kNoId);
                s.inputId = raw.u(167, kNoId);
                l->states.push_back(std::move(s));
                open(CtxState);
            }
            return;
        case type::StateTransition:
        case type::BlendStateTransition:
            if (LayerState *s = state()) {
                Transition tr;
                tr.type = t;
                tr.stateToId = raw.u(151, kNoId);
                tr.flags = raw.u(152, 0);
                tr.duration = raw.u(158, 0);
                tr.exitTime = raw.u(160, 0);
                tr.interpolationType = raw.u(349, 1);
                tr.interpolatorId = raw.u(350, kNoId);
                tr.randomWeight = raw.u(537, 1);
                tr.exitBlendAnimationId = raw.u(171, kNoId);
                s->transitions.push_back(std::move(tr));
                open(CtxTransition);
            }
            return;
        case type::TransitionNumberCondition:
        case type::TransitionBoolCondition:
        case type::TransitionTriggerCondition:
            if (Transition *tr = transition()) {
                Condition c;
                c.type = t;
                c.inputId = raw.u(155, kNoId);
                c.op = raw.u(156, 0);
                c.value = raw.f(157, 0);
                // The input must already be known, and of the condition's kind.
                const StateMachine *m = machine();
                // Conditions can only refer to inputs that come earlier in the file. One that
                // points at a later input or at a placeholder is dropped.
                if (!m || c.inputId >= m->inputs.size())
                    return;
                const std::uint32_t inputType = m->inputs[c.inputId].type;
                const std::uint32_t wanted = t == type::TransitionNumberCondition ? type::StateMachineNumber
                    : t == type::TransitionBoolCondition                          ? type::StateMachineBool
                                                                                  : type::StateMachineTrigger;
                if (inputType != wanted)
                    return;
                tr->conditions.push_back(c);
            }
            return;
        case type::BlendAnimation1D:
            // Blend animations attach only to a 1D blend state, and their animation index must
            // already exist on the artboard.
            if (LayerState *s = state(); s && s->type == type::BlendState1DInput) {
                BlendAnimation1D b{raw.u(165, kNoId), raw.f(166, 0)};
                if (b.animationId >= artboard()->animations.size())
                    return;
                s->blendAnimations.push_back(b);
            }
            return;
        default: return;
        }
    }

    // An object of a type this reader does not know still takes its place in
    // the newest open list that keeps places, so later ids stay right.
    void placeUnknown()
    {
        // The newest open context among these four gets the placeholder. For example, if a layer
        // opened after its machine, the placeholder becomes a state rather than an input.
        Context best = CtxCount;
        std::uint64_t newest = 0;
        for (Context c : {CtxKeyedProperty, CtxLayer, CtxMachine, CtxArtboard}) {
            if (_opened[c] > newest) {
                newest = _opened[c];
                best = c;
            }
        }
        switch (best) {
        case CtxLayer:
            // A placeholder state becomes the current one in practice, so the previous state's
            // transitions and conditions stop receiving objects.
            layer()->states.push_back(LayerState{});
            _opened[CtxState] = 0;
            _opened[CtxTransition] = 0;
            break;
        case CtxMachine: machine()->inputs.push_back(Input{}); break;
        case CtxArtboard: artboard()->objects.push_back(Component{}); break;
        default: break;  // a keyed property swallows it, or nothing is open
        }
    }

    // A layer whose transitions lead nowhere is unusable and is dropped.
    void closeLayer()
    {
        // A layer is checked only once it is complete, because a transition may point at a state
        // that comes later in the file.
        Layer *l = layer();
        if (!l)
            return;
        bool valid = true;
        for (const LayerState &s : l->states)
            for (const Transition &tr : s.transitions)
                if (tr.stateToId >= l->states.size())
                    valid = false;
        // If 3 states exist, a transition to id 3 or above makes the whole layer go. Dropping it
        // moves later layers down one index.
        if (!valid)
            machine()->layers.pop_back();
        _opened[CtxLayer] = 0;
        _opened[CtxState] = 0;
        _opened[CtxTransition] = 0;
    }

    // Takes the index of the component to check. Index 0, the artboard itself, is never passed in.
    static bool validParent(const std::vector<Component> &objects, std::size_t i)
    {
        const Component &c = objects[i];
        const std::uint32_t p = c.parentId;
        // Self-parenting is rejected here, and longer loops are caught by the marking in
        // closeArtboard().
        if (p >= objects.size() || p == i)
            return false;
        const std::uint32_t pt = objects[p].type;
        if (!isA(pt, type::ContainerComponent))
            return false;
        // The type checks below each return at once, so the first rule that matches decides.
        if (isA(c.type, type::PathVertex))
            return isA(pt, type::Path);
        if (isA(c.type, type::ShapePaint))
            return pt == type::Shape || pt == type::Artboard;
        if (c.type == type::GradientStop)
            return isA(pt, type::LinearGradient);
        if (c.type == type::SolidColor || isA(c.type, type::LinearGradient))
            return isA(pt, type::ShapePaint);
        return true;
    }

    // Checks the finished artboard: components whose parent does not fit are
    // dropped (their place kept), and so are keyed objects and properties that
    // point at nothing.
    void closeArtboard()
    {
        closeLayer();
        Artboard *ab = artboard();
        if (!ab)
            return;
        std::vector<Component> &objects = ab->objects;
        // A component stays when its parent fits it and the parent stays too.
        // Resolved along parent chains with a memo, so a long chain costs one
        // walk; a chain that loops back on itself is dropped.
        enum Mark : unsigned char { Unknown, Visiting, Keep, Drop };
        // mark holds one verdict per index.
        std::vector<Mark> mark(objects.size(), Unknown);
        // Index 0 is the artboard itself, and it anchors every chain.
        mark[0] = Keep;
        std::vector<std::size_t> chain;
        // For each component, parents are followed until reaching one that already has a verdict,
        // a placeholder, an interpolator or a parent that does not fit. That verdict is then given
        // to every index walked. For 5→3→1→0, all three are kept.
        for (std::size_t i = 1; i < objects.size(); ++i) {
            chain.clear();
            std::size_t at = i;
            Mark verdict = Drop;
            for (;;) {
                // A verdict from an earlier walk is reused, so each index is walked only once.
                if (mark[at] == Keep || mark[at] == Drop) {
                    verdict = mark[at];
                    break;
                }
                // Meeting an index of the current walk again means the parents form a loop, such
                // as 2→4→2, and the whole loop is dropped.
                if (mark[at] == Visiting) {
                    verdict = Drop;
                    break;
                }
                const Component &c = objects[at];
                // Placeholders are always dropped. Interpolators are kept whatever their parentId
                // is.
                if (c.type == type::None || c.type == type::CubicEaseInterpolator) {
                    verdict = c.type == type::None ? Drop : Keep;
                    mark[at] = verdict;
                    break;
                }
                if (!validParent(objects, at)) {
                    mark[at] = Drop;
                    verdict = Drop;
                    break;
                }
                mark[at] = Visiting;
                chain.push_back(at);
                at = c.parentId;
            }
            // Every index on the walk gets the end verdict, so a component is dropped if any
            // ancestor is dropped.
            for (std::size_t id : chain)
                mark[id] = verdict;
        }
        // Dropped components are replaced by a default Component rather than erased, so the
        // indices of the others do not shift.
        for (std::size_t i = 1; i < objects.size(); ++i)
            if (mark[i] == Drop && objects[i].type != type::None)
                objects[i] = Component{};
        // The format's runtime refuses the whole file when a drawable has a
        // blend mode it does not know.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Only the first offending object is reported. The error then makes run() return no
            // file.
            const std::uint32_t mode = objects[i].blendMode;
            if (isA(objects[i].type, type::Drawable) && mode != 3 && (mode < 14 || mode > 28)) {
                fail(QStringLiteral("object %1 of artboard \"%2\" has the unknown blend mode %3").arg(i).arg(ab->name()).arg(mode));
                break;
            }
        }
        // A paint uses its first colour source; any further one is dropped.
        std::vector<bool> hasMutator(objects.size(), false);
        // Goes in index order, so the colour source with the lowest index under each paint is the
        // one kept.
        for (std::size_t i = 1; i < objects.size(); ++i) {
            Component &c = objects[i];
            if (c.type == type::SolidColor || isA(c.type, type::LinearGradient)) {
                if (hasMutator[c.parentId]) {
                    c = Component{};
                    continue;
                }
                hasMutator[c.parentId] = true;
            }
        }
        // Must run after the drops above, so keyed objects that target a removed component are
        // removed as well.
        for (LinearAnimation &a : ab->animations) {
            std::erase_if(a.keyedObjects, [&](const KeyedObject &o) {
                return o.objectId >= objects.size() || objects[o.objectId].type == type::None;
            });
            for (KeyedObject &o : a.keyedObjects) {
                const std::uint32_t targetType = objects[o.objectId].type;
                // A keyed property stays only if its key is known, animatable and carried by the
                // target's type.
                std::erase_if(o.properties, [&](const KeyedProperty &p) {
                    const PropertyInfo *info = propertyInfo(p.propertyKey);
                    return !info || !info->animatable || !typeHasProperty(targetType, p.propertyKey);
                });
            }
        }
        // From here artboard() returns null until the next Artboard object, so objects in between
        // are dropped.
        _opened[CtxArtboard] = 0;
    }

    // Its view refers to the caller's bytes, which must stay alive while run() works.
    ByteReader _in;
    RivFile *_file = nullptr;
    QString _error;
    std::unordered_map<std::uint32_t, unsigned> _toc;
    bool _sawBackboard = false;
    std::size_t _objectCount = 0;
    // Indexed by Context and holding values of _sequence. Zero means closed.
    std::uint64_t _opened[CtxCount] = {};
    std::uint64_t _sequence = 0;
};

} // namespace

// Refuses buffers over kMaxRivFileSize before any parsing is done.
ReadResult readRiv(QByteArrayView bytes)
{
    if (bytes.size() > kMaxRivFileSize)
        return {nullptr, QStringLiteral("file too large (%1 bytes, at most %2)").arg(bytes.size()).arg(kMaxRivFileSize)};
    return Importer(bytes).run();
}

ReadResult readRivFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {nullptr, QStringLiteral("cannot open %1: %2").arg(path, f.errorString())};
    if (f.size() > kMaxRivFileSize)
        return {nullptr, QStringLiteral("%1: file too large (%2 bytes, at most %3)").arg(path).arg(f.size()).arg(kMaxRivFileSize)};
    // Reads one byte past the limit. If the file has grown since the size check, readRiv then
    // rejects it instead of parsing a truncated copy.
    const QByteArray data = f.read(kMaxRivFileSize + 1);
    ReadResult r = readRiv(data);
    // Only error messages get the path prefix. A successful result keeps its empty error.
    if (!r.file)
        r.error = path + QStringLiteral(": ") + r.error;
    return r;
}

} // namespace platform::riv
