#!/usr/bin/python3
"""Writes samples/skavo.wav, the sound the program plays when a scan ends
(File > Preferences, "Beep when scanning ends"): two short soft tones rising
a fifth, 0.34 s in all, 22050 Hz 16-bit mono PCM. The build copies it with
the sample scans to <build>/Samples, where the "SoundFile" preference points
by default.

Run from the repository's top folder: tools/sounds/make_scan_end_sound.py"""

import math
import os
import struct
import sys
import wave

RATE = 22050
# (frequency in Hz, start in s, length in s) of each tone.
TONES = [(880.0, 0.0, 0.16), (1320.0, 0.14, 0.20)]
LENGTH = 0.34
PEAK = 0.35 * 32767
# Rise and fall of each tone, so that it starts and stops without a click.
ATTACK = 0.008


def tone_sample(frequency, t, length):
    """One tone's value at t seconds into it: a sine with a little of its
    octave, shaped by a quick rise and an exponential fall."""
    if t < 0 or t >= length:
        return 0.0
    rise = min(1.0, t / ATTACK)
    fall = min(1.0, (length - t) / ATTACK)
    decay = math.exp(-t * 9.0)
    wave_value = math.sin(2 * math.pi * frequency * t) + 0.25 * math.sin(4 * math.pi * frequency * t)
    return wave_value * rise * fall * decay / 1.25


def samples():
    for n in range(int(LENGTH * RATE)):
        t = n / RATE
        value = sum(tone_sample(f, t - start, length) for f, start, length in TONES)
        yield max(-32767, min(32767, int(round(value * PEAK))))


def main():
    if not os.path.isdir('samples'):
        sys.exit('run from the repository top folder')
    path = os.path.join('samples', 'skavo.wav')
    with wave.open(path, 'wb') as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b''.join(struct.pack('<h', s) for s in samples()))
    print(path)


if __name__ == '__main__':
    main()
