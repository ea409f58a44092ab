#pragma once

#include "riv_model.h"

#include <cstdint>

// The property keys of the format subset: how each is stored on the wire,
// which class owns it and, for artboard objects, which field holds it.
namespace platform::riv {

// Wire form of a property value. The table-of-contents classes Bool as Uint.
enum class Backing : std::uint8_t { Uint = 0, String = 1, Float = 2, Color = 3, Bool = 4 };

struct PropertyInfo
{
    std::uint16_t key;
    std::uint32_t owner;  // class that declares it; 0 for keys this library only skips
    Backing backing;
    bool animatable;
};

// Null for a key this library does not know.
const PropertyInfo *propertyInfo(std::uint32_t key);

// True when objects of `typeKey` carry property `key`.
bool typeHasProperty(std::uint32_t typeKey, std::uint32_t key);

// Field of a Component for a property key, or null when the key has no field.
float *floatField(Component &c, std::uint32_t key);
std::uint32_t *uintField(Component &c, std::uint32_t key);  // Uint and Color
bool *boolField(Component &c, std::uint32_t key);
inline const float *floatField(const Component &c, std::uint32_t key) { return floatField(const_cast<Component &>(c), key); }
inline const std::uint32_t *uintField(const Component &c, std::uint32_t key) { return uintField(const_cast<Component &>(c), key); }
inline const bool *boolField(const Component &c, std::uint32_t key) { return boolField(const_cast<Component &>(c), key); }

// The Component property keys of the subset, in the order the writer emits them.
const std::uint16_t *componentKeys(std::size_t *count);

} // namespace platform::riv
