#!/usr/bin/env python3
"""Writes demo-song.mid: a short piece for Velmora's default patch.

Ten bars in A minor at 96 beats per minute (about 26 seconds): a melody over sustained
chords and a bass line. The default patch is a gated sawtooth organ whose range switch
sounds one octave below the key played, so every part is written in sounding pitch here
and raised by an octave on output.

Usage: python3 make-demo-song.py [output.mid]   (default: demo-song.mid beside this script)
Standard library only; the output is byte-for-byte reproducible.
"""

import os
import struct
import sys

TICKS_PER_BEAT = 480
BEATS_PER_MINUTE = 96
RANGE_OFFSET = 12  # the default patch plays an octave below the key
CHANNEL = 0

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """MIDI number of a sounding pitch such as "A4" or "G#3" (middle C is C4 = 60)."""
    pitch = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        pitch += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        pitch -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pitch


# Melody: (sounding pitch or None for a rest, length in beats), bar by bar.
MELODY = [
    [("E4", 1), ("A4", 0.5), ("B4", 0.5), ("C5", 1), ("B4", 0.5), ("A4", 0.5)],
    [("A4", 1.5), ("G4", 0.5), ("F4", 1), ("A4", 1)],
    [("G4", 1), ("E4", 0.5), ("G4", 0.5), ("C5", 1.5), ("D5", 0.5)],
    [("B4", 2), ("D5", 1), ("B4", 1)],
    [("C5", 1), ("B4", 0.5), ("A4", 0.5), ("E5", 1.5), ("D5", 0.5)],
    [("C5", 1), ("A4", 1), ("F4", 1), ("A4", 1)],
    [("D5", 1), ("F5", 1), ("E5", 1), ("G#4", 1)],
    [("A4", 3), (None, 1)],
    [("C5", 1), ("A4", 1), ("D5", 1), ("B4", 1)],
    [("A4", 4)],
]

# Voiced below the melody, so that no key is held by two parts at once (a second note-on on
# a held key takes over that key's voice).
CHORDS = {
    "Am": ["E3", "A3", "C4"],
    "F": ["F3", "A3", "C4"],
    "C": ["E3", "G3", "C4"],
    "G": ["G3", "B3", "D4"],
    "Dm": ["F3", "A3", "D4"],
    "E": ["E3", "G#3", "B3"],
}

# Harmony: (chord, bass root, beats) per bar; two chords share a bar in bars 7 and 9.
HARMONY = [
    [("Am", "A1", 4)],
    [("F", "F1", 4)],
    [("C", "C2", 4)],
    [("G", "G1", 4)],
    [("Am", "A1", 4)],
    [("F", "F1", 4)],
    [("Dm", "D2", 2), ("E", "E1", 2)],
    [("Am", "A1", 4)],
    [("F", "F1", 2), ("G", "G1", 2)],
    [("Am", "A1", 4)],
]

LAST_BAR = len(HARMONY) - 1


def ticks(beats):
    return int(round(beats * TICKS_PER_BEAT))


def melody_notes():
    """(start beat, length in beats, pitch, velocity) of the melody."""
    out = []
    at = 0.0
    for bar in MELODY:
        for pitch, length in bar:
            if pitch is not None:
                # Slightly detached, so repeated keys restart the gate audibly.
                out.append((at, length * 0.92, note(pitch), 100))
            at += length
    return out


def chord_notes():
    """Chords struck on beat 1 and again, off the beat, half-way through each chord."""
    out = []
    at = 0.0
    for index, bar in enumerate(HARMONY):
        for chord, _, beats in bar:
            pitches = [note(p) for p in CHORDS[chord]]
            if index == LAST_BAR:
                strikes = [(0.0, beats)]  # the final chord rings through the bar
            elif beats == 4:
                strikes = [(0.0, 1.5), (1.5, 2.5)]
            else:
                strikes = [(0.0, 1.0), (1.0, 1.0)]
            for offset, length in strikes:
                for pitch in pitches:
                    out.append((at + offset, length * 0.95, pitch, 80))
            at += beats
    return out


def bass_notes():
    """Root, fifth and octave under each chord."""
    out = []
    at = 0.0
    for index, bar in enumerate(HARMONY):
        for _, root_name, beats in bar:
            root = note(root_name)
            if index == LAST_BAR:
                figure = [(0.0, beats, root)]
            elif beats == 4:
                figure = [(0.0, 1.5, root), (1.5, 0.5, root + 7), (2.0, 1.0, root),
                          (3.0, 1.0, root + 12)]
            else:
                figure = [(0.0, 1.0, root), (1.0, 1.0, root + 7)]
            for offset, length, pitch in figure:
                out.append((at + offset, length * 0.9, pitch, 96))
            at += beats
    return out


def check_no_shared_keys(parts):
    """Refuses a score in which two notes hold the same key at the same time."""
    held = {}
    for part, notes in parts.items():
        for start, length, pitch, _ in notes:
            held.setdefault(pitch, []).append((ticks(start), ticks(start) + ticks(length), part))
    for pitch, spans in held.items():
        spans.sort()
        for (s1, e1, p1), (s2, _, p2) in zip(spans, spans[1:]):
            if s2 < e1:
                raise SystemExit(f"key {pitch + RANGE_OFFSET} held by {p1} and {p2} at tick {s2}")


def variable_length(value):
    """MIDI variable-length quantity."""
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(groups))


def meta(kind, data):
    return bytes([0xFF, kind]) + variable_length(len(data)) + data


def track_chunk(events):
    """events: (tick, order, bytes); note-offs sort before note-ons at the same tick."""
    body = bytearray()
    now = 0
    for tick, _, data in sorted(events, key=lambda e: (e[0], e[1])):
        body += variable_length(tick - now) + data
        now = tick
    body += variable_length(0) + meta(0x2F, b"")
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def note_track(name, notes):
    events = [(0, 0, meta(0x03, name.encode("ascii")))]
    for start, length, pitch, velocity in notes:
        key = pitch + RANGE_OFFSET
        on = ticks(start)
        off = on + max(1, ticks(length))
        events.append((on, 2, bytes([0x90 | CHANNEL, key, velocity])))
        events.append((off, 1, bytes([0x80 | CHANNEL, key, 0])))
    return track_chunk(events)


def tempo_track(total_beats):
    microseconds_per_beat = 60_000_000 // BEATS_PER_MINUTE
    events = [
        (0, 0, meta(0x03, b"Velmora demo")),
        (0, 0, meta(0x51, microseconds_per_beat.to_bytes(3, "big"))),
        (0, 0, meta(0x58, bytes([4, 2, 24, 8]))),  # 4/4
        (0, 0, meta(0x59, bytes([0, 1]))),  # A minor
        (ticks(total_beats + 2), 0, meta(0x01, b"end")),  # two beats for the last release
    ]
    return track_chunk(events)


def song():
    total_beats = sum(beats for bar in HARMONY for _, _, beats in bar)
    parts = {"Melody": melody_notes(), "Chords": chord_notes(), "Bass": bass_notes()}
    check_no_shared_keys(parts)
    tracks = [tempo_track(total_beats)] + [note_track(n, notes) for n, notes in parts.items()]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS_PER_BEAT)
    return header + b"".join(tracks)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "demo-song.mid")
    with open(path, "wb") as f:
        f.write(song())
    print(path)


if __name__ == "__main__":
    main()
