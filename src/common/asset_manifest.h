#pragma once

#include <QString>
#include <QStringList>

#include <span>
#include <string_view>

namespace kiv::assets {

// Every file the program reads from its asset folder, in one list.
//
// Paths are relative to the asset root (the folder that the screens address
// as "assets/"); `assetPath` gives the form the screens use. The asset checker
// walks this list, and the art generator refuses to finish while a listed
// picture is missing, so a path added here is a path someone has to supply.

enum class Kind {
    Picture,        // a still PNG
    MovingPicture,  // an animated GIF
    Sound,          // an mp3 played through the audio player
    Font,           // a TrueType file of the family "gamefont"
    Animation,      // a .riv vector animation
};

struct Entry
{
    std::string_view path;          // relative to the asset root
    Kind kind;
    // Animations driven through a state machine name it and its numeric
    // inputs; every other animation only needs its first animation.
    std::string_view stateMachine = {};
    std::span<const std::string_view> numberInputs = {};
};

// The prefix under which the screens name assets: "assets/".
inline constexpr std::string_view kAssetPrefix = "assets/";
// The one font family every text uses.
inline constexpr std::string_view kFontFamily = "gamefont";
// The wheel animation's state machine and its two numeric inputs.
inline constexpr std::string_view kWheelAnimation = "green_game/rive/wheel.riv";
inline constexpr std::string_view kWheelStateMachine = "wheelmachine";
inline constexpr std::string_view kWheelNumberInput = "Number";
inline constexpr std::string_view kWheelSliderInput = "Slider";

// All entries, in a stable order.
std::span<const Entry> manifest();

// The entry for a path relative to the asset root, or nullptr.
const Entry *find(std::string_view relativePath);

// "assets/" + relativePath, as the screens write it.
QString assetPath(std::string_view relativePath);

// The relative paths of every entry of one kind.
QStringList pathsOfKind(Kind kind);

// A short lower-case name of a kind ("picture", "sound", ...), for messages.
QString kindName(Kind kind);

} // namespace kiv::assets
