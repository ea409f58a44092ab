/*
 * Serialises a RivFile into the binary `.riv` layout in two passes over one Encoder. encode()
 * walks the model and appends every object to a body buffer, recording each property key it writes
 * with its backing kind. finish() then builds the header and table of contents from those records
 * and puts it before the body. Each object is its type id, a run of key/value pairs and a zero key
 * that closes it, and nesting is expressed by order alone. Checks happen while writing, so at the
 * first refused object encode() stops and writeRiv() returns only the error.
 */
#include "riv_writer.h"

#include "riv_properties.h"

#include <cstring>
#include <map>

namespace platform::riv {

namespace {

// Appends primitive values to one growing byte buffer; fixed-width values are little-endian.
class ByteWriter
{
public:
    // Seven bits per byte, lowest first, with the high bit marking that more follow: 300 becomes
    // 0xAC 0x02, and 0 still writes one 0x00 byte because of the do-while.
    void varUint(std::uint64_t v)
    {
        do {
            unsigned char b = v & 0x7F;
            v >>= 7;
            if (v)
                b |= 0x80;
            out.append(char(b));
        } while (v);
    }
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    }
    // Copies the float's raw 32-bit pattern with memcpy, so no numeric conversion happens.
    void f32(float f)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        u32(bits);
    }
    // The length prefix is the UTF-8 byte count, not the character count, so "é" is written as 2
    // followed by two bytes.
    void string(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        varUint(std::uint64_t(utf8.size()));
        out.append(utf8);
    }

    QByteArray out;
};

class Encoder
{
public:
    bool encode(const RivFile &file)
    {
        // The file opens with a Backboard object that has no properties, so its type id is
        // followed at once by the closing zero.
        body.varUint(type::Backboard);
        body.varUint(0);
        for (const Artboard &ab : file.artboards)
            if (!artboard(ab))
                return false;
        return true;
    }

    QByteArray finish()
    {
        ByteWriter head;
        // After the magic bytes and three header numbers come all used keys in ascending order
        // (std::map order), closed by a zero.
        head.out.append("RIVE", 4);
        head.varUint(7);
        head.varUint(0);
        head.varUint(0);
        for (const auto &[key, code] : used)
            head.varUint(key);
        head.varUint(0);
        // Backing codes are packed two bits per key, four keys per 32-bit word, in the same key
        // order; with five keys the first word is written after the fourth key, and the leftover
        // fifth key goes into a second, partly empty word.
        std::uint32_t word = 0;
        std::size_t i = 0;
        for (const auto &[key, code] : used) {
            word |= std::uint32_t(code) << (2 * (i % 4));
            if (i % 4 == 3) {
                head.u32(word);
                word = 0;
            }
            ++i;
        }
        if (i % 4 != 0)
            head.u32(word);
        return head.out + body.out;
    }

    QString error;

private:
    // Records the kind per key, with Bool stored as code 0; a key written more than once keeps the
    // last kind noted.
    void note(std::uint16_t key, Backing b) { used[key] = b == Backing::Bool ? 0 : unsigned(b); }

    void begin(std::uint32_t t) { body.varUint(t); }
    void end() { body.varUint(0); }
    void u(std::uint16_t key, std::uint32_t v)
    {
        note(key, Backing::Uint);
        body.varUint(key);
        body.varUint(v);
    }
    // Colours are fixed 4-byte words while Uint values are varUints, so the two need distinct
    // codes in the table.
    void color(std::uint16_t key, std::uint32_t v)
    {
        note(key, Backing::Color);
        body.varUint(key);
        body.u32(v);
    }
    void f(std::uint16_t key, float v)
    {
        note(key, Backing::Float);
        body.varUint(key);
        body.f32(v);
    }
    void b(std::uint16_t key, bool v)
    {
        note(key, Backing::Bool);
        body.varUint(key);
        body.out.append(char(v ? 1 : 0));
    }
    void s(std::uint16_t key, const QString &v)
    {
        note(key, Backing::String);
        body.varUint(key);
        body.string(v);
    }

    bool refuse(const QString &why)
    {
        error = why;
        return false;
    }

    void component(const Component &c)
    {
        // A default-constructed Component supplies each field's default, and any property equal to
        // it is left out.
        static const Component defaults;
        begin(c.type);
        std::size_t count = 0;
        // componentKeys gives the candidate keys in output order; typeHasProperty keeps only those
        // this object type carries.
        const std::uint16_t *keys = componentKeys(&count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint16_t key = keys[i];
            if (!typeHasProperty(c.type, key))
                continue;
            if (key == 4) {
                if (!c.name.isEmpty())
                    s(4, c.name);
                continue;
            }
            if (key == 5) {
                u(5, c.parentId);  // always written: the default (0) is meaningful but explicit is clearer
                continue;
            }
            const PropertyInfo *info = propertyInfo(key);
            switch (info->backing) {
            case Backing::Float:
                if (*floatField(c, key) != *floatField(defaults, key))
                    f(key, *floatField(c, key));
                break;
            case Backing::Uint:
                if (*uintField(c, key) != *uintField(defaults, key))
                    u(key, *uintField(c, key));
                break;
            case Backing::Color:
                if (*uintField(c, key) != *uintField(defaults, key))
                    color(key, *uintField(c, key));
                break;
            case Backing::Bool:
                if (*boolField(c, key) != *boolField(defaults, key))
                    b(key, *boolField(c, key));
                break;
            // String keys other than the name handled above are never written.
            case Backing::String: break;
            }
        }
        end();
    }

    bool artboard(const Artboard &ab)
    {
        // Objects are checked one by one while writing; a placeholder (type None), an unknown type
        // or a second artboard stops the whole encode.
        if (ab.objects.empty() || ab.objects.front().type != type::Artboard)
            return refuse(QStringLiteral("an artboard must start with its artboard object"));
        for (std::size_t i = 0; i < ab.objects.size(); ++i) {
            const Component &c = ab.objects[i];
            if (c.type == type::None || !isKnownType(c.type) || (i > 0 && c.type == type::Artboard))
                return refuse(QStringLiteral("object %1 of artboard \"%2\" cannot be written").arg(i).arg(ab.name()));
            component(c);
        }
        for (const LinearAnimation &a : ab.animations) {
            animation(a);
            // animation() reports failure only through error, so error is checked after each call.
            if (!error.isEmpty())
                return false;
        }
        for (const StateMachine &m : ab.stateMachines)
            if (!machine(m))
                return false;
        return true;
    }

    void animation(const LinearAnimation &a)
    {
        begin(type::LinearAnimation);
        if (!a.name.isEmpty())
            s(55, a.name);
        // Each field is written only when it differs from the default the code compares against;
        // an fps of 60 or a speed of 1 adds no bytes.
        if (a.fps != 60)
            u(56, a.fps);
        if (a.duration != 60)
            u(57, a.duration);
        if (a.speed != 1)
            f(58, a.speed);
        if (a.loop != 0)
            u(59, a.loop);
        if (a.workStart != kNoId)
            u(60, a.workStart);
        if (a.workEnd != kNoId)
            u(61, a.workEnd);
        if (a.enableWorkArea)
            b(62, true);
        if (a.quantize)
            b(376, true);
        end();
        // Keyed objects, their keyed properties and their keyframes are written as consecutive
        // flat objects, each one belonging to the parent written just before it.
        for (const KeyedObject &o : a.keyedObjects) {
            begin(type::KeyedObject);
            u(51, o.objectId);
            end();
            for (const KeyedProperty &p : o.properties) {
                begin(type::KeyedProperty);
                u(53, p.propertyKey);
                end();
                for (const KeyFrame &k : p.keyFrames) {
                    if (k.type != type::KeyFrameDouble && k.type != type::KeyFrameColor) {
                        error = QStringLiteral("animation \"%1\" holds a keyframe of unknown kind").arg(a.name);
                        return;
                    }
                    begin(k.type);
                    if (k.frame != 0)
                        u(67, k.frame);
                    if (k.interpolationType != 0)
                        u(68, k.interpolationType);
                    if (k.interpolatorId != kNoId)
                        u(69, k.interpolatorId);
                    // The keyframe's value is always written, even when zero, unlike its other
                    // fields.
                    if (k.type == type::KeyFrameColor)
                        color(88, k.color);
                    else
                        f(70, k.value);
                    end();
                }
            }
        }
    }

    bool machine(const StateMachine &m)
    {
        begin(type::StateMachine);
        if (!m.name.isEmpty())
            s(55, m.name);
        end();
        // All inputs are written before any layer, and each state is followed directly by its
        // blend animations and then its transitions with their conditions.
        for (const Input &in : m.inputs) {
            if (in.type != type::StateMachineNumber && in.type != type::StateMachineBool && in.type != type::StateMachineTrigger)
                return refuse(QStringLiteral("state machine \"%1\" holds an input of unknown kind").arg(m.name));
            begin(in.type);
            if (!in.name.isEmpty())
                s(138, in.name);
            if (in.type == type::StateMachineNumber && in.numberValue != 0)
                f(140, in.numberValue);
            if (in.type == type::StateMachineBool && in.boolValue)
                b(141, true);
            end();
        }
        for (const Layer &l : m.layers) {
            begin(type::StateMachineLayer);
            if (!l.name.isEmpty())
                s(138, l.name);
            end();
            for (const LayerState &st : l.states) {
                if (st.type != type::EntryState && st.type != type::AnyState && st.type != type::ExitState &&
                    st.type != type::AnimationState && st.type != type::BlendState1DInput)
                    return refuse(QStringLiteral("layer \"%1\" holds a state of unknown kind").arg(l.name));
                begin(st.type);
                if (st.flags != 0)
                    u(536, st.flags);
                if (st.type == type::AnimationState) {
                    if (st.speed != 1)
                        f(292, st.speed);
                    if (st.animationId != kNoId)
                        u(149, st.animationId);
                }
                if (st.type == type::BlendState1DInput && st.inputId != kNoId)
                    u(167, st.inputId);
                end();
                for (const BlendAnimation1D &ba : st.blendAnimations) {
                    begin(type::BlendAnimation1D);
                    u(165, ba.animationId);
                    if (ba.value != 0)
                        f(166, ba.value);
                    end();
                }
                for (const Transition &t : st.transitions) {
                    if (t.type != type::StateTransition && t.type != type::BlendStateTransition)
                        return refuse(QStringLiteral("layer \"%1\" holds a transition of unknown kind").arg(l.name));
                    begin(t.type);
                    // The target state id is always written, even when it is zero.
                    u(151, t.stateToId);
                    if (t.flags != 0)
                        u(152, t.flags);
                    if (t.duration != 0)
                        u(158, t.duration);
                    if (t.exitTime != 0)
                        u(160, t.exitTime);
                    if (t.interpolationType != 1)
                        u(349, t.interpolationType);
                    if (t.interpolatorId != kNoId)
                        u(350, t.interpolatorId);
                    if (t.randomWeight != 1)
                        u(537, t.randomWeight);
                    if (t.type == type::BlendStateTransition && t.exitBlendAnimationId != kNoId)
                        u(171, t.exitBlendAnimationId);
                    end();
                    for (const Condition &c : t.conditions) {
                        if (c.type != type::TransitionNumberCondition && c.type != type::TransitionBoolCondition &&
                            c.type != type::TransitionTriggerCondition)
                            return refuse(QStringLiteral("layer \"%1\" holds a condition of unknown kind").arg(l.name));
                        begin(c.type);
                        u(155, c.inputId);
                        // Trigger conditions carry no operator, and only number conditions carry a
                        // value.
                        if (c.type != type::TransitionTriggerCondition && c.op != 0)
                            u(156, c.op);
                        if (c.type == type::TransitionNumberCondition && c.value != 0)
                            f(157, c.value);
                        end();
                    }
                }
            }
        }
        return true;
    }

    ByteWriter body;
    std::map<std::uint16_t, unsigned> used;
};

} // namespace

WriteResult writeRiv(const RivFile &file)
{
    Encoder e;
    // On failure finish() is never called, so no header is built and the bytes stay empty.
    if (!e.encode(file))
        return {QByteArray(), e.error};
    return {e.finish(), QString()};
}

} // namespace platform::riv
