/*
 * Holds a compile-time table of every asset the app ships, each entry a relative path with its
 * Kind, and answers lookups over it. manifest exposes the whole table, find searches it by exact
 * path, pathsOfKind collects the paths of one kind in table order, assetPath adds kAssetPrefix,
 * and kindName gives a readable name for a Kind. All functions read the same constant array, so
 * adding an asset means adding one entry here.
 */
#include "common/asset_manifest.h"

#include <array>

namespace kiv::assets {
namespace {

// Passed with the wheel animation entry, the only entry in the table that also carries a state
// machine and inputs.
constexpr std::array<std::string_view, 2> kWheelInputs{kWheelNumberInput, kWheelSliderInput};

// These helpers build plain path-and-kind entries; the moving picture and the wheel animation are
// spelled out in full instead.
constexpr Entry pic(std::string_view p) { return Entry{p, Kind::Picture}; }
constexpr Entry snd(std::string_view p) { return Entry{p, Kind::Sound}; }
constexpr Entry font(std::string_view p) { return Entry{p, Kind::Font}; }
constexpr Entry anim(std::string_view p) { return Entry{p, Kind::Animation}; }

// Table order is the order pathsOfKind returns, and if a path appeared twice find would return the
// first. Paths are relative and kept with their spaces and case, since find compares them exactly.
constexpr Entry kEntries[] = {
    // Sign-in screen
    Entry{"login/opening64.gif", Kind::MovingPicture},
    pic("green_game/CLOSE.png"),
    pic("login/empty box.png"),
    pic("login/tick.png"),
    pic("login/Frame 65.png"),
    pic("login/Frame 66.png"),
    pic("login/login.png"),
    pic("login/Register.png"),
    pic("login/Contact Us.png"),

    // Lobby
    pic("lobby/lobby_bg.png"),
    pic("lobby/coin.png"),
    pic("lobby/user.png"),
    pic("lobby/title.png"),
    pic("lobby/power.png"),
    pic("lobby/andarbahar.png"),
    pic("lobby/bingo.png"),
    pic("lobby/keno.png"),
    pic("lobby/dragontiger.png"),
    pic("lobby/moneywheel.png"),
    pic("lobby/kivtarget.png"),
    pic("lobby/sorat.png"),
    pic("lobby/american.png"),
    pic("lobby/Frame 73.png"),
    pic("lobby/Frame 74.png"),
    pic("lobby/Frame 75.png"),
    pic("lobby/Frame 76.png"),
    pic("lobby/Frame 77.png"),
    pic("lobby/Frame 78.png"),
    pic("lobby/Frame 79.png"),
    pic("lobby/Frame 80.png"),
    pic("lobby/Frame 83.png"),

    // Game screen: frame, top bar, right panel
    pic("green_game/bakcground.png"),
    pic("green_game/rive/Frame 106.png"),
    pic("green_game/rive/Frame 107.png"),
    pic("green_game/Frame 84.png"),
    pic("green_game/USER.png"),
    pic("green_game/timer.png"),
    pic("green_game/lastwin/last win 0.png"),
    pic("green_game/lastwin/last win 1.png"),
    pic("green_game/lastwin/last win 2.png"),
    pic("green_game/lastwin/last win 3.png"),
    pic("green_game/lastwin/last win 4.png"),
    pic("green_game/lastwin/last win 5.png"),
    pic("green_game/lastwin/last win 6.png"),
    pic("green_game/lastwin/last win 7.png"),
    pic("green_game/lastwin/last win 8.png"),
    pic("green_game/lastwin/last win 9.png"),
    pic("green_game/options/2xa.png"),
    pic("green_game/options/4xa.png"),

    // Game screen: betting panel
    pic("green_game/chips/chip1.png"),
    pic("green_game/chips/chip10.png"),
    pic("green_game/chips/chip25.png"),
    pic("green_game/chips/chip50.png"),
    pic("green_game/chips/chip100.png"),
    pic("green_game/chips/chip500.png"),
    pic("green_game/chips/chip1000.png"),
    pic("green_game/chips/chip5000.png"),
    pic("green_game/bin.png"),
    pic("green_game/butonn green.png"),
    pic("green_game/options/balance.png"),
    pic("green_game/options/totalbet.png"),
    pic("green_game/options/winning.png"),
    pic("green_game/options/Button red.png"),

    // Animations
    Entry{kWheelAnimation, Kind::Animation, kWheelStateMachine, kWheelInputs},
    anim("green_game/rive/ko_timer_animaion.riv"),
    anim("green_game/rive/ko_Green_ no_animaion.riv"),
    anim("green_game/rive/ko_bet_ok_animaion.riv"),

    // Sounds
    snd("green_game/mp3/coin.mp3"),
    snd("green_game/mp3/clear.mp3"),
    snd("green_game/mp3/timer2.mp3"),
    snd("green_game/mp3/wheel.mp3"),

    // The "gamefont" family: regular (400), bold (700) and extra bold (800)
    font("fonts/gamefont-Regular.ttf"),
    font("fonts/gamefont-Bold.ttf"),
    font("fonts/gamefont-ExtraBold.ttf"),
};

QString toQString(std::string_view s)
{
    // A string_view need not be null-terminated, so the length is passed explicitly.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

std::span<const Entry> manifest()
{
    // The span views the static array, so it stays valid for the whole program.
    return kEntries;
}

const Entry *find(std::string_view relativePath)
{
    // A linear scan over the table, matching whole paths exactly.
    for (const Entry &e : kEntries) {
        if (e.path == relativePath)
            return &e;
    }
    // Unknown paths give null rather than a default entry.
    return nullptr;
}

QString assetPath(std::string_view relativePath)
{
    // Plain concatenation: no separator is inserted between the prefix and the path.
    return toQString(kAssetPrefix) + toQString(relativePath);
}

QStringList pathsOfKind(Kind kind)
{
    QStringList out;
    for (const Entry &e : kEntries) {
        if (e.kind == kind)
            out.append(toQString(e.path));
    }
    return out;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Picture:
        return QStringLiteral("picture");
    case Kind::MovingPicture:
        return QStringLiteral("animated picture");
    case Kind::Sound:
        return QStringLiteral("sound");
    case Kind::Font:
        return QStringLiteral("font");
    case Kind::Animation:
        return QStringLiteral("animation");
    }
    // Reached only for a value the switch does not name.
    return QStringLiteral("asset");
}

} // namespace kiv::assets
