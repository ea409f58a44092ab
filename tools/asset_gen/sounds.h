#pragma once

#include <QString>

// Synthesises the four game sounds as 16-bit mono WAV files (coin.wav,
// clear.wav, timer2.wav, wheel.wav) in `dir`. Deterministic.
bool writeSounds(const QString &dir);
