#!/usr/bin/env python3
"""Writes Dravolin's 629 factory presets into resources/presets/<group>/.

Run from anywhere:

    python3 tools/presetgen/generate_presets.py           # write, then validate
    python3 tools/presetgen/generate_presets.py --check   # compare with disk only

Python 3 standard library only, no clock, no environment: the same source always
gives the same bytes. Every curve is a sum of smooth shapes in log-frequency
(shelves, Gaussian bumps, filter slopes, tilts) sampled at the 24 band centres.
The numbered presets of a family sweep the family's parameters gently with the
preset number and add a little seeded jitter to those parameters, never to the
individual bands, so every member is still a smooth curve.

After writing, the script reads the folders back and checks names, program
order, text shapes, precision, value ranges and turbo values. Any broken rule
ends the run with a non-zero status.
"""

import math
import os
import random
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PRESET_DIR = os.path.join(ROOT, "resources", "presets")

# Centre frequencies of the 24 bands. Band 1 is a low shelf, band 24 a high shelf.
FREQS = [20.0, 27.0, 36.5, 49.2, 66.5, 89.8, 121.2, 163.7, 221.1, 298.5, 403.1, 544.3,
         734.9, 992.4, 1340.0, 1809.0, 2443.0, 3299.0, 4455.0, 6016.0, 8123.0, 10969.0,
         14811.0, 20000.0]
NUM_BANDS = len(FREQS)

# Band levels load clamped to this range; only the three aggressive filter
# presets of the General group go below it (down to the -30 floor).
LOAD_MIN, LOAD_MAX = -16.0, 16.0
FLOOR = -30.0
TOP = 5.3


# --------------------------------------------------------------------------------------
# Curve shapes. Each returns a function of frequency (Hz) giving dB.

def octaves(f, fc):
    return math.log2(f / fc)


def PK(fc, gain, width=0.6):
    """Bell; width is the Gaussian sigma in octaves."""
    return lambda f: gain * math.exp(-0.5 * (octaves(f, fc) / width) ** 2)


def LS(fc, gain, steep=2.2):
    """Low shelf: full gain well below fc, half at fc."""
    return lambda f: gain / (1.0 + 2.0 ** (steep * octaves(f, fc)))


def HS(fc, gain, steep=2.2):
    return lambda f: gain / (1.0 + 2.0 ** (-steep * octaves(f, fc)))


def _soft_floor(raw, depth):
    # Lets a filter slope flatten out at -depth instead of falling for ever, so an
    # ordinary preset never leans on the load clamp.
    return -depth * (1.0 - math.exp(raw / depth))


def HP(fc, order, depth=None):
    """Butterworth-like high-pass magnitude. depth=None means the hard -30 floor."""
    def shape(f):
        raw = -10.0 * math.log10(1.0 + (fc / f) ** (2 * order))
        return max(FLOOR, raw) if depth is None else _soft_floor(raw, depth)
    return shape


def LP(fc, order, depth=None):
    def shape(f):
        raw = -10.0 * math.log10(1.0 + (f / fc) ** (2 * order))
        return max(FLOOR, raw) if depth is None else _soft_floor(raw, depth)
    return shape


def TILT(pivot, db_per_oct, limit=4.0):
    """Straight tilt through pivot, rounded off at +-limit so the ends stay sane."""
    return lambda f: limit * math.tanh(db_per_oct * octaves(f, pivot) / limit)


def FLAT(level=0.0):
    return lambda f: level


def evaluate(shapes):
    return [sum(s(f) for s in shapes) for f in FREQS]


def geo(a, b, t):
    return a * (b / a) ** t


def lin(a, b, t):
    return a + (b - a) * t


class Jitter:
    """Small seeded nudges for a numbered preset's parameters."""

    def __init__(self, key):
        self.rng = random.Random(zlib.crc32(key.encode("ascii")))

    def __call__(self, amount):
        return (2.0 * self.rng.random() - 1.0) * amount

    def octs(self, amount):
        return 2.0 ** self(amount)


# --------------------------------------------------------------------------------------
# Named presets: file name -> (curve shapes, turbo-drive text or None for "0.0").
# Turbo values are kept as text because four EDM ones are written with two decimals.

EDM_NAMED = {
    "EDM_Bass_Clear_Defined.xml": ([LS(60, 2.5), PK(250, -3.0, 0.6), PK(900, 1.5, 0.6), HS(9000, -1.0)], None),
    "EDM_Bass_Mid_Growl.xml": ([LS(45, 1.0), PK(700, 3.5, 0.7), PK(1600, 2.0, 0.5), HS(8000, -2.5)], "1.5"),
    "EDM_Bass_Sub_Enhancer.xml": ([LS(55, 4.5, 2.0), PK(300, -2.0, 0.7), HS(6000, -1.0)], None),
    "EDM_Bass_Warm_Vintage_Tone.xml": ([PK(120, 3.0, 0.9), PK(2500, -1.5, 0.7), HS(6000, -4.0)], "0.15"),
    "EDM_Buildup_HPF_Sweep_Start.xml": ([HP(160, 2, 14.0), PK(2800, 1.0, 0.8)], None),
    "EDM_Clap_Wide_Bright.xml": ([HP(150, 2, 9.0), PK(1200, 1.5, 0.6), HS(8000, 3.5)], None),
    "EDM_Drum_Bus_Punch_Glue.xml": ([LS(60, 2.5), PK(350, -2.0, 0.6), PK(3000, 2.0, 0.7), HS(12000, 1.5)], "0.5"),
    "EDM_Harshness_Tamer.xml": ([PK(3500, -4.0, 0.6), HS(12000, -1.0)], None),
    "EDM_HiHat_Dark_Smooth.xml": ([HP(300, 2, 12.0), PK(5000, -2.0, 0.6), HS(10000, -4.0)], None),
    "EDM_Hi_Hat_Crisp_Clean.xml": ([HP(400, 2, 14.0), PK(800, -2.0, 0.5), HS(8000, 3.0)], None),
    "EDM_Hi_Hat_Sizzle_Air.xml": ([HP(500, 2, 15.0), PK(4000, -1.0, 0.5), HS(12000, 4.5)], None),
    "EDM_Kick_Click_Body.xml": ([PK(60, 3.0, 0.6), PK(300, -3.0, 0.6), PK(3500, 3.5, 0.5), HS(10000, -3.0)], None),
    "EDM_Kick_Driven_Impact.xml": ([LS(60, 3.5), PK(400, -2.5, 0.6), PK(2500, 2.5, 0.6), HS(10000, -3.0)], "2.0"),
    "EDM_Kick_Mud_Cut.xml": ([LS(50, 1.0), PK(300, -5.0, 0.6)], None),
    "EDM_Kick_Punchy_Attack.xml": ([PK(80, 2.5, 0.6), PK(350, -3.0, 0.6), PK(4000, 4.0, 0.5), HS(12000, -4.0)], "1.0"),
    "EDM_Kick_Sub_Boom.xml": ([LS(45, 5.0, 2.0), PK(250, -2.5, 0.6), HS(3000, -5.0, 1.0)], None),
    "EDM_Mix_Bus_Bass_Tightener.xml": ([HP(22, 2, 4.0), PK(60, 1.0, 0.6), PK(200, -2.0, 0.5)], "0.05"),
    "EDM_Mix_Bus_Gentle_Polish.xml": ([LS(80, 1.0), PK(400, -0.8, 0.7), HS(10000, 2.0)], "0.15"),
    "EDM_Riser_LPF_Sweep.xml": ([LP(2000, 2, 14.0), PK(1500, 2.0, 0.35)], None),
    "EDM_Sidechain_Helper_(Static_Cut).xml": ([LS(70, -4.0, 1.8), PK(150, -1.5, 0.5)], None),
    "EDM_Snare_Body_Thump.xml": ([HP(60, 2, 6.0), PK(200, 4.0, 0.5), PK(800, -2.0, 0.6), HS(10000, -1.0)], None),
    "EDM_Snare_Bright_Snap.xml": ([HP(80, 2, 8.0), PK(400, -2.0, 0.6), PK(5000, 4.0, 0.5), HS(12000, 2.0)], "0.3"),
    "EDM_Synth_Lead_Bright_Cutting.xml": ([HP(120, 2, 8.0), PK(300, -2.0, 0.6), PK(3000, 3.5, 0.6), HS(10000, 2.0)], "1.2"),
    "EDM_Synth_Lead_Warm_Full.xml": ([PK(250, 3.0, 0.9), PK(3500, -1.0, 0.6), HS(10000, -2.5)], "0.25"),
    "EDM_Synth_Mud_Remover.xml": ([HP(40, 2, 3.0), PK(300, -4.5, 0.8)], None),
    "EDM_Synth_Pad_Wide_Ethereal.xml": ([HP(150, 2, 10.0), PK(500, -2.0, 0.7), HS(8000, 3.5), PK(14000, 1.0, 0.4)], None),
    "EDM_Synth_Pluck_Sharp_Attack.xml": ([HP(100, 2, 6.0), PK(2500, 4.0, 0.5), HS(10000, 1.0)], None),
    "EDM_Synth_Screech_Bite.xml": ([HP(200, 2, 10.0), PK(1800, 4.0, 0.45), PK(4000, 2.0, 0.5), HS(12000, -3.0)], "2.5"),
    "EDM_Vocal_Air_Presence.xml": ([HP(100, 2, 10.0), PK(3000, 2.0, 0.7), HS(12000, 4.0)], None),
    # Band-pass 300 Hz - 3 kHz; the slopes stop at -15 so the load clamp never bites.
    "EDM_Vocal_Telephone_FX.xml": ([HP(330, 3, 15.0), LP(2900, 3, 15.0), PK(1200, 4.0, 0.8)], None),
}

HIPHOP_NAMED = {
    "Hip-Hop_-Tight_Lowend_Defined_Mids.xml": ([HP(28, 2, 5.0), LS(70, 2.0), PK(220, -2.5, 0.5), PK(1200, 2.0, 0.7)], None),
    "Hip-Hop_Agressive_Forward.xml": ([LS(60, 3.0), PK(400, -1.5, 0.6), PK(2500, 4.0, 0.7), HS(10000, 1.5)], None),
    "Hip-Hop_Balanced_Versatile.xml": ([LS(60, 1.5), PK(300, -1.0, 0.7), PK(3000, 1.0, 0.7), HS(10000, 1.0)], None),
    "Hip-Hop_Bright_Open.xml": ([PK(250, -1.5, 0.7), HS(6000, 4.0, 1.2)], None),
    "Hip-Hop_Crispier_Highs_Snappier_Drums.xml": ([LS(60, 1.0), PK(350, -2.0, 0.6), PK(4000, 3.0, 0.6), HS(10000, 3.5)], None),
    "Hip-Hop_Deep_Bass_Clear_vocals.xml": ([LS(50, 4.5, 2.0), PK(300, -2.5, 0.6), PK(3000, 2.5, 0.7)], None),
    "Hip-Hop_Enhanced_Clarity_Air.xml": ([PK(300, -2.0, 0.6), PK(2500, 2.0, 0.6), HS(12000, 4.0)], None),
    "Hip-Hop_Full_Range_Boost.xml": ([FLAT(1.0), LS(55, 3.0), HS(10000, 3.0), PK(1000, 0.5, 1.0)], None),
    "Hip-Hop_Laid-Back_Groove.xml": ([LS(80, 2.5), PK(3000, -2.0, 0.7), HS(10000, -2.5)], None),
    "Hip-Hop_Mid-Bass_Punch.xml": ([PK(100, 4.5, 0.5), PK(400, -1.5, 0.6)], None),
    "Hip-Hop_Muted_Mids_Booming_Bass.xml": ([LS(60, 5.0, 2.0), PK(1000, -4.5, 1.0)], None),
    "Hip-Hop_Punchy_Kick_Snare.xml": ([PK(60, 3.0, 0.5), PK(200, 2.0, 0.35), PK(450, -2.0, 0.5), PK(5000, 3.0, 0.6)], None),
    "Hip-Hop_Reduced_Muddiness.xml": ([PK(300, -4.0, 0.7)], None),
    "Hip-Hop_Rich_Mids_Sparkle.xml": ([PK(800, 2.5, 0.9), HS(12000, 3.5)], None),
    "Hip-Hop_Slightly_Scooped_Mids.xml": ([LS(60, 1.0), PK(1000, -2.5, 1.1), HS(10000, 1.0)], None),
    "Hip-Hop_Sub-Bass_Emphasis.xml": ([LS(42, 5.0, 2.0), PK(300, -1.5, 0.6)], None),
    "Hip-Hop_Subtle_Bass_Vocal_Enhancement.xml": ([LS(70, 1.5), PK(2500, 1.5, 0.7)], None),
    "Hip-Hop_Vocal_Presence_Focused.xml": ([HP(60, 2, 4.0), PK(300, -2.0, 0.6), PK(3000, 4.0, 0.7), HS(12000, 1.0)], None),
    "Hip-Hop_Warm_Smooth.xml": ([PK(150, 2.5, 0.9), PK(3500, -2.0, 0.6), HS(10000, -2.5)], "0.8"),
    "Hip-Hop_clean_Defined.xml": ([HP(30, 2, 3.0), PK(300, -2.0, 0.6), PK(2000, 1.5, 0.6), HS(10000, 1.5)], None),
    "dravolin_hiphop_preset.xml": ([LS(60, 3.0), PK(400, -1.5, 0.6), PK(3000, 1.5, 0.7), HS(12000, 1.0)], None),
}

GENERAL_NAMED = {
    "EQ_Additive_EQ_(Gentle_Boost).xml": ([LS(80, 1.5), PK(1000, 1.0, 1.0), PK(3000, 1.5, 0.6), HS(10000, 2.0)], None),
    "EQ_Airy_(High-End_Shelf_Boost).xml": ([HS(10000, 4.5)], None),
    "EQ_Bass_Boost.xml": ([LS(100, 5.0, 1.2)], None),
    "EQ_Clarity_(Upper_Mid_Boost).xml": ([PK(2500, 3.5, 0.8)], None),
    "EQ_Flat_Response.xml": ([FLAT(0.0)], None),
    "EQ_Fullness_)Broad_Low-Mid_Boost).xml": ([PK(250, 3.5, 1.1)], None),
    "EQ_General_Room_Resonance_Cut.xml": ([PK(110, -3.5, 0.3), PK(220, -2.5, 0.3), PK(450, -1.5, 0.3)], None),
    # Third-order slopes with the -30 floor: bands 1-8 fall below -16, band 9 does not.
    "EQ_High-Pass_Filter_(Aggressive_Cut).xml": ([HP(330, 3)], None),
    "EQ_Loudness_Smile_Curve_(Bass_Treble_Boost).xml": ([LS(100, 4.5, 1.2), PK(1000, -1.0, 0.9), HS(7000, 4.5, 1.2)], None),
    # Bands 14-24 below -16, band 13 above.
    "EQ_Low-Pass_Filter_(Aggressive_Cut).xml": ([LP(470, 3)], None),
    "EQ_Midrange_Cut_(Scooped).xml": ([PK(1000, -5.0, 1.1)], None),
    "EQ_Remove_Boxiness_(Low-Mid_Cut).xml": ([PK(400, -4.5, 0.5)], None),
    "EQ_Subtractive_EQ_(Gentle_Cuts).xml": ([HP(30, 2, 2.0), PK(250, -2.0, 0.6), PK(1000, -1.0, 0.5), PK(3500, -1.5, 0.5)], None),
    "EQ_Treble_Boost.xml": ([HS(4000, 4.5, 1.2)], None),
    # Bands 1-3 and 22-24 below -16: a narrow old-sampler band with a mid bump.
    "EQ_Vintage_Lo-Fi_(Aggressive_Band-Pass).xml": ([HP(80, 3), LP(5200, 3), PK(1200, 3.0, 1.0)], None),
    "EQ_Vocal_Presence_Boost.xml": ([HP(80, 2, 6.0), PK(3000, 4.0, 0.7)], None),
    "EQ_Vocal_Sibilance_Reduction_(Targeted_Cut).xml": ([PK(6500, -5.0, 0.35)], None),
    "EQ_Warm_Blanket_(Broad_Low-End_Shelf).xml": ([LS(250, 3.5, 0.9), HS(8000, -1.5)], None),
}

POP_NAMED = {
    "Pop-_Radio_Ready.xml": ([HP(30, 2, 3.0), LS(80, 2.0), PK(400, -1.5, 0.6), PK(3000, 2.5, 0.7), HS(12000, 3.0)], None),
    "Pop_Arena_Pop_(Broad_Boosts).xml": ([LS(100, 3.0, 1.0), PK(1500, 1.5, 1.2), HS(8000, 3.0, 1.0)], None),
    "Pop_Bassline_Definition.xml": ([PK(80, 3.0, 0.6), PK(250, -2.0, 0.5), PK(800, 2.0, 0.6)], None),
    "Pop_Bright_Energetic.xml": ([LS(60, 1.5), PK(3000, 2.5, 0.7), HS(10000, 4.0)], None),
    "Pop_Clean_Articulate.xml": ([HP(40, 2, 3.0), PK(300, -2.5, 0.6), PK(2500, 2.0, 0.6), HS(10000, 1.5)], None),
    "Pop_Clear_Punchy_(Minimalistic).xml": ([PK(80, 2.0, 0.6), PK(3000, 2.0, 0.6)], None),
    # Carries the loudest band of the whole bank: 5.3 dB on the low shelf.
    "Pop_Club_REady_(Aggressive_Low_High_Boost).xml": ([LS(150, 5.4, 2.0), PK(700, -1.0, 0.9), HS(9000, 5.0, 1.2)], None),
    "Pop_Dance_Pop_Energy.xml": ([LS(60, 4.0), PK(500, -1.5, 0.6), PK(4000, 2.5, 0.6), HS(12000, 3.0)], None),
    "Pop_Enhanced_Stereo_Depth.xml": ([PK(200, -1.0, 0.6), PK(2000, -1.0, 0.6), PK(5000, 1.5, 0.6), HS(8000, 3.0)], None),
    "Pop_Muted_Mids_(Softer_Vocals_Instruments).xml": ([PK(1500, -4.0, 1.0)], None),
    "Pop_Punchy_Bass_Crisp_Highs.xml": ([PK(70, 4.0, 0.6), PK(300, -1.5, 0.6), HS(8000, 3.5)], None),
    "Pop_Reduced_Harshness.xml": ([PK(3300, -3.5, 0.7)], None),
    "Pop_Smooth_Balanced.xml": ([LS(80, 1.0), PK(3000, -1.0, 0.7), HS(12000, 1.0)], None),
    "Pop_Sweetend_Highs.xml": ([PK(3500, -1.0, 0.5), HS(8000, 3.5)], None),
    "Pop_Vocal_Forward.xml": ([HP(60, 2, 3.0), PK(300, -1.5, 0.6), PK(2500, 3.5, 0.9)], None),
    "Pop_Warm_Full.xml": ([LS(150, 3.0, 1.2), PK(300, 1.5, 0.6), HS(8000, -1.5)], None),
    "Pop_Wider_Stereo_Image_(Subtle_Boosts).xml": ([LS(60, 1.0), PK(5000, 1.5, 0.6), HS(12000, 2.0)], None),
    "dravolin_pop_preset_fixed.xml": ([LS(80, 2.0), PK(350, -1.5, 0.6), PK(3000, 2.0, 0.7), HS(12000, 2.5)], None),
}

ROCK_NAMED = {
    "Rock_Dynamic_and_Open.xml": ([LS(70, 1.5), PK(500, -1.5, 0.7), HS(8000, 2.5)], "0.4"),
    "Rock_Punchier_Drums_Vocals.xml": ([PK(70, 3.0, 0.6), PK(400, -2.0, 0.6), PK(3000, 3.0, 0.7), HS(10000, 1.0)], "0.8"),
    "Rock_Subtle_liveness.xml": ([PK(200, 1.0, 0.7), PK(800, -0.5, 0.6), HS(6000, 1.5)], None),
    "Rock_Tight_Lowend.xml": ([HP(40, 2, 5.0), PK(150, 1.5, 0.5), PK(300, -2.5, 0.5)], None),
    "Rock_aggressive_guitars.xml": ([HP(80, 2, 6.0), PK(450, -2.0, 0.5), PK(2000, 3.5, 0.6), PK(4000, 2.0, 0.5), HS(12000, -2.0)], "2.0"),
    "Rock_bass_forward.xml": ([LS(80, 4.0), PK(700, 1.0, 0.6), PK(3000, -1.0, 0.7)], None),
    "Rock_brighter_guitars.xml": ([PK(3000, 2.5, 0.6), HS(6000, 3.0)], None),
    "Rock_classic_rock.xml": ([PK(100, 2.0, 0.6), PK(800, 2.5, 0.9), HS(10000, -1.5)], "1.2"),
    "Rock_de-harsh.xml": ([PK(3000, -4.0, 0.6)], None),
    "Rock_drum_focus.xml": ([PK(60, 3.0, 0.6), PK(400, -2.0, 0.6), PK(5000, 3.0, 0.6)], None),
    "Rock_fuller_bass_and_kick.xml": ([LS(80, 4.0), PK(250, 1.0, 0.5), PK(500, -1.0, 0.5)], "0.3"),
    "Rock_live_energy.xml": ([LS(60, 2.0), PK(1500, 2.0, 1.0), HS(10000, 2.5)], "1.5"),
    "Rock_modern_clarity.xml": ([HP(30, 2, 3.0), PK(300, -2.5, 0.6), PK(3000, 2.5, 0.6), HS(12000, 3.0)], None),
    "Rock_more_presence.xml": ([PK(3500, 4.0, 0.7)], None),
    "Rock_powerful_low_end.xml": ([LS(70, 5.0, 1.5), PK(400, -1.5, 0.6)], "1.5"),
    "Rock_radio_ready.xml": ([HP(40, 2, 3.0), LS(100, 2.0), PK(450, -2.0, 0.6), PK(3000, 3.0, 0.7), HS(12000, 2.0)], "0.5"),
    "Rock_reduced_harshness.xml": ([PK(2500, -2.5, 0.5), PK(4500, -2.5, 0.4)], None),
    "Rock_slightly_warmer.xml": ([LS(200, 2.0, 1.0), HS(8000, -1.0)], None),
    "Rock_vocal_presence.xml": ([HP(80, 2, 4.0), PK(2500, 3.5, 0.7)], None),
    "Rock_warm_vintage.xml": ([PK(150, 2.5, 0.7), PK(3000, -1.0, 0.6), HS(7000, -4.0)], "1.0"),
    "dravolin_rock_preset.xml": ([LS(80, 2.5), PK(500, -2.0, 0.6), PK(3000, 3.0, 0.7), HS(10000, 1.5)], None),
}


# Several seeded batches were auditioned; batch 2 is the one kept. It also carries
# the "-0.42" that the product notes quote as the two-decimal example.
VARIANT_BATCH = 2


def rock_variant(k):
    """The twenty 'dravolin_rock_variant' presets: the house rock curve re-tuned by hand
    at a finer step, hence two decimals. 11-20 ended up in the Hip-hop bank and lean
    a little heavier on the low end."""
    j = Jitter("dravolin_rock_variant/%d/%d" % (VARIANT_BATCH, k))
    heavy = 1.0 if k > 10 else 0.0
    return [
        LS(80 * j.octs(0.3), 2.5 + 0.8 * heavy + j(1.0)),
        PK(500 * j.octs(0.4), -2.0 + j(0.9), 0.6 + j(0.1)),
        PK(3000 * j.octs(0.4), 3.0 - 0.6 * heavy + j(0.9), 0.7 + j(0.1)),
        HS(10000 * j.octs(0.3), 1.5 + j(1.2)),
    ]


# --------------------------------------------------------------------------------------
# Numbered families. Each takes t in 0..1 (the preset number swept from 1 to 100)
# and the preset's Jitter, and returns its shapes.

def f_fx_peak_sweep(t, j):
    # A resonant bump that climbs from low-mid to the top as the number rises.
    return [PK(geo(150, 8000, t) * j.octs(0.08), 4.0 + j(0.4), 0.4 + j(0.04))]


def f_sub_bass_pillar(t, j):
    return [LS(geo(70, 110, t) * j.octs(0.1), lin(3.2, 4.8, t) + j(0.2), 2.5),
            PK(300 * j.octs(0.15), lin(-1.0, -2.0, t) + j(0.3), 0.6)]


def f_transient_snap_curve(t, j):
    return [PK(80 * j.octs(0.1), 1.5 + j(0.3), 0.6),
            PK(350 * j.octs(0.15), -2.0 + j(0.4), 0.6),
            PK(geo(2500, 6000, t) * j.octs(0.08), lin(2.5, 4.0, t) + j(0.3), 0.5),
            HS(12000, -1.5 + j(0.4))]


def f_hi_air_shelf(t, j):
    return [HS(geo(6000, 12000, t) * j.octs(0.1), lin(3.0, 4.8, t) + j(0.2), 2.2)]


def f_pad_smooth_tilt(t, j):
    return [HP(100 * j.octs(0.15), 2, 6.0),
            TILT(1000, lin(-0.3, -0.8, t) + j(0.06), 5.0),
            PK(3000 * j.octs(0.15), -1.5 + j(0.3), 0.6)]


def f_kick_clean_punch(t, j):
    return [PK(60 * j.octs(0.1), lin(2.5, 4.0, t) + j(0.3), 0.6),
            PK(geo(250, 400, t) * j.octs(0.08), lin(-3.0, -4.5, t) + j(0.3), 0.5),
            PK(3500 * j.octs(0.15), 2.0 + j(0.4), 0.5)]


def f_kick_cleaner(t, j):
    # The mud cut walks from 200 to 400 Hz across the family.
    return [LS(50 * j.octs(0.1), 1.5 + j(0.3)),
            PK(geo(200, 400, t) * j.octs(0.06), lin(-3.0, -5.5, t) + j(0.3), 0.45)]


def f_trap_vocal_lift(t, j):
    return [HP(100 * j.octs(0.15), 2, 10.0),
            PK(300 * j.octs(0.15), -1.5 + j(0.3), 0.6),
            PK(geo(3000, 5000, t) * j.octs(0.08), lin(2.0, 3.5, t) + j(0.3), 0.6),
            HS(12000, lin(2.0, 4.0, t) + j(0.3))]


def f_808_anchor(t, j):
    return [LS(geo(45, 60, t) * j.octs(0.08), lin(3.0, 4.8, t) + j(0.2), 2.0),
            PK(400 * j.octs(0.15), -2.0 + j(0.4), 0.5),
            PK(1000 * j.octs(0.15), 1.0 + j(0.3), 0.5)]


def f_boom_bap_snare(t, j):
    return [HP(80 * j.octs(0.1), 2, 6.0),
            PK(200 * j.octs(0.1), lin(2.5, 3.5, t) + j(0.3), 0.5),
            PK(800 * j.octs(0.15), -2.0 + j(0.3), 0.6),
            PK(5000 * j.octs(0.15), lin(2.5, 3.5, t) + j(0.3), 0.5)]


def f_lofi_sampler_dip(t, j):
    return [HP(60 * j.octs(0.15), 2, 4.0),
            PK(1000 * j.octs(0.15), 1.0 + j(0.3), 0.8),
            HS(geo(10000, 6000, t) * j.octs(0.08), lin(-4.0, -8.0, t) + j(0.4), 1.2)]


def f_drill_vox_scoop(t, j):
    return [HP(80 * j.octs(0.1), 2, 8.0),
            PK(500 * j.octs(0.15), lin(-2.0, -3.5, t) + j(0.3), 0.6),
            PK(geo(3000, 4000, t) * j.octs(0.08), 3.0 + j(0.4), 0.6),
            HS(12000, 1.5 + j(0.4))]


NOTCH_DEPTH = 9.0


def f_triple_notch_cutter(t, j):
    # Three narrow dips that track typical resonances: a room/body mode, a boxy
    # honk and a whistle; each moves up with the number.
    return [PK(geo(180, 320, t) * j.octs(0.08), -lin(4.0, 7.0, t) + j(0.5), 0.22),
            PK(geo(900, 1800, t) * j.octs(0.08), -lin(4.0, 8.0, t) + j(0.5), 0.22),
            PK(geo(3500, 7000, t) * j.octs(0.08), -lin(5.0, NOTCH_DEPTH, t) + j(0.5), 0.22)]


def f_surgical_de_harsh(t, j):
    return [PK(geo(2500, 5000, t) * j.octs(0.06), lin(-3.0, -6.0, t) + j(0.3), 0.35)]


def f_mastering_tilt_warm(t, j):
    return [TILT(1000 * j.octs(0.2), lin(-0.2, -0.6, t) + j(0.05), 4.0),
            LS(100 * j.octs(0.15), lin(0.5, 1.5, t) + j(0.2))]


def f_reference_loudness_eq(t, j):
    # Equal-loudness flavoured: more bass and a little more top as the number rises.
    return [LS(100 * j.octs(0.15), lin(2.0, 4.0, t) + j(0.3), 1.2),
            PK(3500 * j.octs(0.15), -0.5 + j(0.2), 0.6),
            HS(10000 * j.octs(0.15), lin(1.5, 3.0, t) + j(0.3), 1.2)]


def f_ns10_emulation_dip(t, j):
    # Thin lows, a forward mid bump around 1.2 kHz, rolled top.
    return [LS(150 * j.octs(0.1), lin(-3.0, -6.0, t) + j(0.3), 1.2),
            PK(1200 * j.octs(0.1), lin(2.0, 3.5, t) + j(0.3), 0.8),
            HS(6000 * j.octs(0.1), lin(-2.0, -5.0, t) + j(0.3), 1.2)]


def f_master_clean_shelf(t, j):
    return [LS(geo(60, 120, t) * j.octs(0.1), lin(-1.0, -2.0, t) + j(0.2), 1.2),
            HS(geo(15000, 10000, t) * j.octs(0.1), lin(1.0, 2.5, t) + j(0.2), 1.2)]


def f_gloss_master_bump(t, j):
    return [LS(60 * j.octs(0.15), 1.0 + j(0.2)),
            PK(300 * j.octs(0.15), -1.0 + j(0.2), 0.6),
            PK(geo(10000, 14000, t) * j.octs(0.08), lin(2.0, 3.5, t) + j(0.3), 0.7)]


def f_vocal_air_polish(t, j):
    return [HP(100 * j.octs(0.15), 2, 8.0),
            PK(400 * j.octs(0.15), -1.5 + j(0.3), 0.6),
            HS(geo(10000, 16000, t) * j.octs(0.08), lin(3.0, 4.5, t) + j(0.3), 1.5)]


def f_mix_prep_tilt(t, j):
    return [HP(30 * j.octs(0.1), 2, 2.0),
            TILT(1000 * j.octs(0.2), lin(0.15, 0.5, t) + j(0.04), 4.0)]


def f_acoustic_body_boost(t, j):
    return [PK(geo(150, 250, t) * j.octs(0.08), lin(2.5, 4.0, t) + j(0.3), 0.7),
            PK(3000 * j.octs(0.15), 1.0 + j(0.3), 0.6),
            HS(12000, 1.0 + j(0.3))]


def f_pop_vox_bright_tilt(t, j):
    return [HP(80 * j.octs(0.1), 2, 6.0),
            PK(300 * j.octs(0.15), -1.0 + j(0.2), 0.6),
            HS(1500 * j.octs(0.15), lin(2.0, 4.0, t) + j(0.2), 0.6)]


def f_bass_clean_sculpt(t, j):
    return [HP(30 * j.octs(0.1), 2, 4.0),
            PK(geo(80, 100, t) * j.octs(0.08), lin(2.0, 3.5, t) + j(0.3), 0.6),
            PK(geo(250, 350, t) * j.octs(0.08), -3.0 + j(0.3), 0.5),
            PK(800 * j.octs(0.15), 1.0 + j(0.3), 0.5),
            HS(5000, -2.0 + j(0.3))]


def f_cab_mic_high_cut(t, j):
    # Tames the fizz of a close-miked cab; the corner opens up with the number.
    return [PK(120 * j.octs(0.15), 1.0 + j(0.3), 0.6),
            LP(geo(5000, 10000, t) * j.octs(0.08), 2, 12.0)]


def f_guitar_presence_boost(t, j):
    return [HP(80 * j.octs(0.1), 2, 6.0),
            PK(geo(2000, 4000, t) * j.octs(0.08), lin(3.0, 4.5, t) + j(0.2), 0.6)]


def f_snare_crack_enhancer(t, j):
    return [HP(80 * j.octs(0.1), 2, 6.0),
            PK(200 * j.octs(0.1), 2.0 + j(0.3), 0.5),
            PK(500 * j.octs(0.1), -2.0 + j(0.3), 0.5),
            PK(geo(4000, 6000, t) * j.octs(0.08), lin(3.0, 4.0, t) + j(0.3), 0.5)]


def f_amp_warmth_scoop(t, j):
    return [PK(150 * j.octs(0.1), lin(2.0, 3.0, t) + j(0.3), 0.6),
            PK(geo(600, 900, t) * j.octs(0.08), lin(-3.0, -4.5, t) + j(0.3), 0.7),
            HS(8000, -1.0 + j(0.3))]


def f_vocal_edge_boost(t, j):
    return [HP(100 * j.octs(0.1), 2, 8.0),
            PK(300 * j.octs(0.15), -1.5 + j(0.3), 0.6),
            PK(geo(2000, 3500, t) * j.octs(0.08), lin(3.0, 4.0, t) + j(0.3), 0.6)]


def f_drum_bus_opener(t, j):
    return [LS(60 * j.octs(0.1), lin(1.0, 2.5, t) + j(0.3)),
            PK(400 * j.octs(0.15), lin(-2.0, -3.0, t) + j(0.3), 0.6),
            HS(geo(8000, 12000, t) * j.octs(0.1), lin(2.0, 3.5, t) + j(0.3))]


# Families by preset number modulo 6, per group.
FAMILIES = {
    "edm": ["FX_Peak_Sweep", "Sub_Bass_Pillar", "Transient_Snap_Curve",
            "Hi_Air_Shelf", "Pad_Smooth_Tilt", "Kick_Clean_Punch"],
    "hiphop": ["Kick_Cleaner", "Trap_Vocal_Lift", "808_Anchor",
               "Boom_Bap_Snare", "Lo-Fi_Sampler_Dip", "Drill_Vox_Scoop"],
    "general": ["Triple_Notch_Cutter", "Surgical_De-Harsh", "Mastering_Tilt_Warm",
                "Reference_Loudness_EQ", "NS10_Emulation_Dip", "Master_Clean_Shelf"],
    "pop": ["Gloss_Master_Bump", "Vocal_Air_Polish", "Mix_Prep_Tilt",
            "Acoustic_Body_Boost", "Pop_Vox_Bright_Tilt", "Bass_Clean_Sculpt"],
    "rock": ["Cab_Mic_High_Cut", "Guitar_Presence_Boost", "Snare_Crack_Enhancer",
             "Amp_Warmth_Scoop", "Vocal_Edge_Boost", "Drum_Bus_Opener"],
}

FAMILY_CURVES = {
    "FX_Peak_Sweep": f_fx_peak_sweep, "Sub_Bass_Pillar": f_sub_bass_pillar,
    "Transient_Snap_Curve": f_transient_snap_curve, "Hi_Air_Shelf": f_hi_air_shelf,
    "Pad_Smooth_Tilt": f_pad_smooth_tilt, "Kick_Clean_Punch": f_kick_clean_punch,
    "Kick_Cleaner": f_kick_cleaner, "Trap_Vocal_Lift": f_trap_vocal_lift,
    "808_Anchor": f_808_anchor, "Boom_Bap_Snare": f_boom_bap_snare,
    "Lo-Fi_Sampler_Dip": f_lofi_sampler_dip, "Drill_Vox_Scoop": f_drill_vox_scoop,
    "Triple_Notch_Cutter": f_triple_notch_cutter, "Surgical_De-Harsh": f_surgical_de_harsh,
    "Mastering_Tilt_Warm": f_mastering_tilt_warm, "Reference_Loudness_EQ": f_reference_loudness_eq,
    "NS10_Emulation_Dip": f_ns10_emulation_dip, "Master_Clean_Shelf": f_master_clean_shelf,
    "Gloss_Master_Bump": f_gloss_master_bump, "Vocal_Air_Polish": f_vocal_air_polish,
    "Mix_Prep_Tilt": f_mix_prep_tilt, "Acoustic_Body_Boost": f_acoustic_body_boost,
    "Pop_Vox_Bright_Tilt": f_pop_vox_bright_tilt, "Bass_Clean_Sculpt": f_bass_clean_sculpt,
    "Cab_Mic_High_Cut": f_cab_mic_high_cut, "Guitar_Presence_Boost": f_guitar_presence_boost,
    "Snare_Crack_Enhancer": f_snare_crack_enhancer, "Amp_Warmth_Scoop": f_amp_warmth_scoop,
    "Vocal_Edge_Boost": f_vocal_edge_boost, "Drum_Bus_Opener": f_drum_bus_opener,
}

# These list bands 1-23 only: band 24 keeps whatever it was when one is loaded.
SHORT_FAMILIES = {"Triple_Notch_Cutter"}

GROUPS = ["edm", "hiphop", "general", "pop", "rock"]
GROUP_SIZES = {"edm": 130, "hiphop": 131, "general": 118, "pop": 119, "rock": 131}


# --------------------------------------------------------------------------------------
# Text formatting.

def fmt1(v):
    s = "%.1f" % v
    return "0.0" if s == "-0.0" else s


def fmt2(v):
    # Two decimals, but a value that lands on a tenth is written with one, the way
    # the hand-tuned rock variants were typed in.
    s = "%.2f" % v
    if s in ("-0.00", "0.00"):
        return "0.0"
    return s[:-1] if s.endswith("0") else s


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def fmt_float32(v):
    """A float32 widened to double, in the 16-digit form the old test build wrote."""
    s = "%.16g" % v
    if "e" in s:
        mant, exp = s.split("e")
        s = "%se%d" % (mant, int(exp))
    elif "." not in s:
        s += ".0"
    return s


def shape_a(values, turbo):
    """values: list of 24 strings (or None for no value attribute); turbo likewise."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Dravolin>"]
    for i, v in enumerate(values, 1):
        if v is None:
            lines.append('  <PARAM id="band-level-%02d"/>' % i)
        else:
            lines.append('  <PARAM id="band-level-%02d" value="%s"/>' % (i, v))
    if turbo is None:
        lines.append('  <PARAM id="turbo-drive"/>')
    else:
        lines.append('  <PARAM id="turbo-drive" value="%s"/>' % turbo)
    lines.append("</Dravolin>")
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def shape_b(values):
    inner = "".join('<PARAM id="band-level-%d" value="%s" />' % (i, v)
                    for i, v in enumerate(values, 1))
    outer = "".join('<PARAM id="band-level-%02d" value="%s" />' % (i, v)
                    for i, v in enumerate(values, 1))
    return ("<Dravolin><Parameters>" + inner + "</Parameters>" + outer
            + "</Dravolin>").encode("ascii")


# --------------------------------------------------------------------------------------
# test.xml: a curve saved from an early debug build that kept float32 parameter
# values and wrote them at full precision. Bands 24 and turbo drive had no value.

TEST_XML_LEVELS = [3.0, 2.9, 2.6, 2.2, 1.7, 1.1, 0.5, 0.0, -0.6, -1.1, -1.4, -1.3,
                   -0.9, -0.4, 0.2, 0.8, 1.4, 1.9, 2.3, 2.4, 2.3, 2.1, 1.8]


def float32_round_trip(db):
    # Typed value -> normalised 0..1 float -> back to dB, all in float32, as the
    # old parameter storage did. 2.6 comes back as 2.600000381469727.
    norm = f32((db - LOAD_MIN) / (LOAD_MAX - LOAD_MIN))
    return f32(f32(norm * f32(LOAD_MAX - LOAD_MIN)) + f32(LOAD_MIN))


def test_xml_text():
    values = []
    for db in TEST_XML_LEVELS:
        if db == 0.0:
            # The knob was dragged back to the centre and stopped one float32 step
            # short (a step is 2^-22 between 2 and 4, where the drag started).
            values.append(fmt_float32(math.ldexp(1.0, -22)))
        else:
            values.append(fmt_float32(float32_round_trip(db)))
    values.append(None)
    return shape_a(values, None)


# --------------------------------------------------------------------------------------
# Building the catalogue.

def numbered_presets(group):
    out = {}
    for n in range(1, 101):
        family = FAMILIES[group][n % 6]
        t = (n - 1) / 99.0
        j = Jitter("%s/%03d" % (family, n))
        levels = evaluate(FAMILY_CURVES[family](t, j))
        values = [fmt1(v) for v in levels]
        if family in SHORT_FAMILIES:
            values = values[:23]
        out["%s_%03d.xml" % (family, n)] = shape_b(values)
    return out


def named_presets(group):
    table = {"edm": EDM_NAMED, "hiphop": HIPHOP_NAMED, "general": GENERAL_NAMED,
             "pop": POP_NAMED, "rock": ROCK_NAMED}[group]
    out = {}
    for name, (shapes, turbo) in table.items():
        out[name] = shape_a([fmt1(v) for v in evaluate(shapes)], turbo or "0.0")
    variants = {"hiphop": range(11, 21), "rock": range(1, 11)}.get(group, ())
    for k in variants:
        out["dravolin_rock_variant_%d.xml" % k] = shape_a(
            [fmt2(v) for v in evaluate(rock_variant(k))], "0.0")
    if group == "pop":
        out["test.xml"] = test_xml_text()
    return out


def build_all():
    bank = {}
    for g in GROUPS:
        files = named_presets(g)
        files.update(numbered_presets(g))
        bank[g] = files
    return bank


def write_all(bank):
    for g, files in bank.items():
        folder = os.path.join(PRESET_DIR, g)
        os.makedirs(folder, exist_ok=True)
        # Stale presets from an older run would otherwise end up compiled in.
        for old in os.listdir(folder):
            if old.endswith(".xml") and old not in files:
                os.remove(os.path.join(folder, old))
        for name, data in files.items():
            path = os.path.join(folder, name)
            try:
                with open(path, "rb") as fh:
                    if fh.read() == data:
                        continue
            except FileNotFoundError:
                pass
            with open(path, "wb") as fh:
                fh.write(data)


# --------------------------------------------------------------------------------------
# Program order as the product documents it: group -> blocks, in program order.
# ("family", name, first number, last number) stands for that family's presets in
# ascending number. Sorting each folder byte-wise must reproduce exactly this.

PROGRAM_ORDER = {
    "edm": [
        ("names", ["EDM_Bass_Clear_Defined.xml", "EDM_Bass_Mid_Growl.xml", "EDM_Bass_Sub_Enhancer.xml",
                   "EDM_Bass_Warm_Vintage_Tone.xml", "EDM_Buildup_HPF_Sweep_Start.xml", "EDM_Clap_Wide_Bright.xml",
                   "EDM_Drum_Bus_Punch_Glue.xml", "EDM_Harshness_Tamer.xml", "EDM_HiHat_Dark_Smooth.xml",
                   "EDM_Hi_Hat_Crisp_Clean.xml", "EDM_Hi_Hat_Sizzle_Air.xml", "EDM_Kick_Click_Body.xml",
                   "EDM_Kick_Driven_Impact.xml", "EDM_Kick_Mud_Cut.xml", "EDM_Kick_Punchy_Attack.xml",
                   "EDM_Kick_Sub_Boom.xml", "EDM_Mix_Bus_Bass_Tightener.xml", "EDM_Mix_Bus_Gentle_Polish.xml",
                   "EDM_Riser_LPF_Sweep.xml", "EDM_Sidechain_Helper_(Static_Cut).xml", "EDM_Snare_Body_Thump.xml",
                   "EDM_Snare_Bright_Snap.xml", "EDM_Synth_Lead_Bright_Cutting.xml", "EDM_Synth_Lead_Warm_Full.xml",
                   "EDM_Synth_Mud_Remover.xml", "EDM_Synth_Pad_Wide_Ethereal.xml", "EDM_Synth_Pluck_Sharp_Attack.xml",
                   "EDM_Synth_Screech_Bite.xml", "EDM_Vocal_Air_Presence.xml", "EDM_Vocal_Telephone_FX.xml"]),
        ("family", "FX_Peak_Sweep", 6, 96, 30, 45),
        ("family", "Hi_Air_Shelf", 3, 99, 46, 62),
        ("family", "Kick_Clean_Punch", 5, 95, 63, 78),
        ("family", "Pad_Smooth_Tilt", 4, 100, 79, 95),
        ("family", "Sub_Bass_Pillar", 1, 97, 96, 112),
        ("family", "Transient_Snap_Curve", 2, 98, 113, 129),
    ],
    "hiphop": [
        ("family", "808_Anchor", 2, 98, 130, 146),
        ("family", "Boom_Bap_Snare", 3, 99, 147, 163),
        ("family", "Drill_Vox_Scoop", 5, 95, 164, 179),
        ("names", ["Hip-Hop_-Tight_Lowend_Defined_Mids.xml", "Hip-Hop_Agressive_Forward.xml",
                   "Hip-Hop_Balanced_Versatile.xml", "Hip-Hop_Bright_Open.xml",
                   "Hip-Hop_Crispier_Highs_Snappier_Drums.xml", "Hip-Hop_Deep_Bass_Clear_vocals.xml",
                   "Hip-Hop_Enhanced_Clarity_Air.xml", "Hip-Hop_Full_Range_Boost.xml",
                   "Hip-Hop_Laid-Back_Groove.xml", "Hip-Hop_Mid-Bass_Punch.xml",
                   "Hip-Hop_Muted_Mids_Booming_Bass.xml", "Hip-Hop_Punchy_Kick_Snare.xml",
                   "Hip-Hop_Reduced_Muddiness.xml", "Hip-Hop_Rich_Mids_Sparkle.xml",
                   "Hip-Hop_Slightly_Scooped_Mids.xml", "Hip-Hop_Sub-Bass_Emphasis.xml",
                   "Hip-Hop_Subtle_Bass_Vocal_Enhancement.xml", "Hip-Hop_Vocal_Presence_Focused.xml",
                   "Hip-Hop_Warm_Smooth.xml", "Hip-Hop_clean_Defined.xml"]),
        ("family", "Kick_Cleaner", 6, 96, 200, 215),
        ("family", "Lo-Fi_Sampler_Dip", 4, 100, 216, 232),
        ("family", "Trap_Vocal_Lift", 1, 97, 233, 249),
        ("names", ["dravolin_hiphop_preset.xml"]
                  + ["dravolin_rock_variant_%d.xml" % k for k in range(11, 21)]),
    ],
    "general": [
        ("names", ["EQ_Additive_EQ_(Gentle_Boost).xml", "EQ_Airy_(High-End_Shelf_Boost).xml", "EQ_Bass_Boost.xml",
                   "EQ_Clarity_(Upper_Mid_Boost).xml", "EQ_Flat_Response.xml",
                   "EQ_Fullness_)Broad_Low-Mid_Boost).xml", "EQ_General_Room_Resonance_Cut.xml",
                   "EQ_High-Pass_Filter_(Aggressive_Cut).xml", "EQ_Loudness_Smile_Curve_(Bass_Treble_Boost).xml",
                   "EQ_Low-Pass_Filter_(Aggressive_Cut).xml", "EQ_Midrange_Cut_(Scooped).xml",
                   "EQ_Remove_Boxiness_(Low-Mid_Cut).xml", "EQ_Subtractive_EQ_(Gentle_Cuts).xml",
                   "EQ_Treble_Boost.xml", "EQ_Vintage_Lo-Fi_(Aggressive_Band-Pass).xml",
                   "EQ_Vocal_Presence_Boost.xml", "EQ_Vocal_Sibilance_Reduction_(Targeted_Cut).xml",
                   "EQ_Warm_Blanket_(Broad_Low-End_Shelf).xml"]),
        ("family", "Master_Clean_Shelf", 5, 95, 279, 294),
        ("family", "Mastering_Tilt_Warm", 2, 98, 295, 311),
        ("family", "NS10_Emulation_Dip", 4, 100, 312, 328),
        ("family", "Reference_Loudness_EQ", 3, 99, 329, 345),
        ("family", "Surgical_De-Harsh", 1, 97, 346, 362),
        ("family", "Triple_Notch_Cutter", 6, 96, 363, 378),
    ],
    "pop": [
        ("family", "Acoustic_Body_Boost", 3, 99, 379, 395),
        ("family", "Bass_Clean_Sculpt", 5, 95, 396, 411),
        ("family", "Gloss_Master_Bump", 6, 96, 412, 427),
        ("family", "Mix_Prep_Tilt", 2, 98, 428, 444),
        ("names", ["Pop-_Radio_Ready.xml", "Pop_Arena_Pop_(Broad_Boosts).xml", "Pop_Bassline_Definition.xml",
                   "Pop_Bright_Energetic.xml", "Pop_Clean_Articulate.xml", "Pop_Clear_Punchy_(Minimalistic).xml",
                   "Pop_Club_REady_(Aggressive_Low_High_Boost).xml", "Pop_Dance_Pop_Energy.xml",
                   "Pop_Enhanced_Stereo_Depth.xml", "Pop_Muted_Mids_(Softer_Vocals_Instruments).xml",
                   "Pop_Punchy_Bass_Crisp_Highs.xml", "Pop_Reduced_Harshness.xml", "Pop_Smooth_Balanced.xml",
                   "Pop_Sweetend_Highs.xml", "Pop_Vocal_Forward.xml"]),
        ("family", "Pop_Vox_Bright_Tilt", 4, 100, 460, 476),
        ("names", ["Pop_Warm_Full.xml", "Pop_Wider_Stereo_Image_(Subtle_Boosts).xml"]),
        ("family", "Vocal_Air_Polish", 1, 97, 479, 495),
        ("names", ["dravolin_pop_preset_fixed.xml", "test.xml"]),
    ],
    "rock": [
        ("family", "Amp_Warmth_Scoop", 3, 99, 498, 514),
        ("family", "Cab_Mic_High_Cut", 6, 96, 515, 530),
        ("family", "Drum_Bus_Opener", 5, 95, 531, 546),
        ("family", "Guitar_Presence_Boost", 1, 97, 547, 563),
        ("names", ["Rock_Dynamic_and_Open.xml", "Rock_Punchier_Drums_Vocals.xml", "Rock_Subtle_liveness.xml",
                   "Rock_Tight_Lowend.xml", "Rock_aggressive_guitars.xml", "Rock_bass_forward.xml",
                   "Rock_brighter_guitars.xml", "Rock_classic_rock.xml", "Rock_de-harsh.xml", "Rock_drum_focus.xml",
                   "Rock_fuller_bass_and_kick.xml", "Rock_live_energy.xml", "Rock_modern_clarity.xml",
                   "Rock_more_presence.xml", "Rock_powerful_low_end.xml", "Rock_radio_ready.xml",
                   "Rock_reduced_harshness.xml", "Rock_slightly_warmer.xml", "Rock_vocal_presence.xml",
                   "Rock_warm_vintage.xml"]),
        ("family", "Snare_Crack_Enhancer", 2, 98, 584, 600),
        ("family", "Vocal_Edge_Boost", 4, 100, 601, 617),
        ("names", ["dravolin_rock_preset.xml", "dravolin_rock_variant_1.xml", "dravolin_rock_variant_10.xml"]
                  + ["dravolin_rock_variant_%d.xml" % k for k in range(2, 10)]),
    ],
}
GROUP_FIRST = {"edm": 0, "hiphop": 130, "general": 261, "pop": 379, "rock": 498}


# --------------------------------------------------------------------------------------
# Validation: everything below reads the files back from disk.

class Problems:
    def __init__(self):
        self.items = []

    def check(self, ok, message):
        if not ok:
            self.items.append(message)
        return ok


def resource_name(file_name):
    s = re.sub(r"[^A-Za-z0-9_]", "", file_name.replace(".", "_"))
    return "_" + s if s[:1].isdigit() else s


# How the build's binary-data step names a few of the awkward files.
RESOURCE_NAME_SAMPLES = [
    ("EDM_Sidechain_Helper_(Static_Cut).xml", "EDM_Sidechain_Helper_Static_Cut_xml"),
    ("Hip-Hop_Laid-Back_Groove.xml", "HipHop_LaidBack_Groove_xml"),
    ("808_Anchor_002.xml", "_808_Anchor_002_xml"),
    ("EQ_Fullness_)Broad_Low-Mid_Boost).xml", "EQ_Fullness_Broad_LowMid_Boost_xml"),
    ("dravolin_rock_variant_1.xml", "dravolin_rock_variant_1_xml"),
]


def name_hash(name):
    h = 0
    for b in name.encode("ascii"):
        h = (h * 31 + (b - 256 if b > 127 else b)) & 0xFFFFFFFF
    return h


NUM = r"-?\d+\.\d+"
RE_A_BAND = re.compile(r'^  <PARAM id="band-level-(\d\d)" value="(' + NUM + r')"/>$')
RE_A_TURBO = re.compile(r'^  <PARAM id="turbo-drive" value="(' + NUM + r')"/>$')
RE_B = re.compile(r'^<Dravolin><Parameters>((?:<PARAM id="band-level-\d+" value="' + NUM + r'" />)+)'
                  r'</Parameters>((?:<PARAM id="band-level-\d\d" value="' + NUM + r'" />)+)</Dravolin>$')
RE_B_ITEM = re.compile(r'<PARAM id="band-level-(\d+)" value="(' + NUM + r')" />')

# Turbo values load snapped to whole numbers; only these are used, so every value
# lands clearly on one side of a rounding boundary.
TURBO_SNAP = {"0.05": 0, "0.15": 0, "0.25": 0, "0.3": 0, "0.4": 0, "0.5": 1, "0.8": 1,
              "1.0": 1, "1.2": 1, "1.5": 2, "2.0": 2, "2.5": 3}
AGGRESSIVE = {
    "EQ_High-Pass_Filter_(Aggressive_Cut).xml": list(range(1, 9)),
    "EQ_Low-Pass_Filter_(Aggressive_Cut).xml": list(range(14, 25)),
}
LOFI = "EQ_Vintage_Lo-Fi_(Aggressive_Band-Pass).xml"


def decimals(text):
    return len(text.split(".")[1])


def parse_shape_a(p, where, data):
    """Returns (band texts by index, turbo text) or None."""
    text = data.decode("ascii")
    if not p.check(text.endswith("\r\n") and text.count("\n") == 28 and text.count("\r") == 28
                   and "\r\n" * 2 not in text and text.replace("\r\n", "").find("\n") < 0,
                   "%s: not 28 CR LF lines" % where):
        return None
    lines = text[:-2].split("\r\n")
    p.check(lines[0] == '<?xml version="1.0" encoding="UTF-8"?>', "%s: declaration" % where)
    p.check(lines[1] == "<Dravolin>" and lines[27] == "</Dravolin>", "%s: root lines" % where)
    bands = {}
    for i in range(24):
        m = RE_A_BAND.match(lines[2 + i])
        if p.check(m is not None and int(m.group(1)) == i + 1, "%s: band line %d" % (where, i + 1)):
            bands[i + 1] = m.group(2)
    m = RE_A_TURBO.match(lines[26])
    p.check(m is not None, "%s: turbo line" % where)
    return bands, (m.group(1) if m else None)


def validate():
    p = Problems()
    all_levels = {}      # file -> list of floats, for the range rules
    turbo = {}           # file -> text
    sizes_a, sizes_b, sizes_long = [], [], []
    total = 0

    for g in GROUPS:
        folder = os.path.join(PRESET_DIR, g)
        names = sorted(os.listdir(folder))
        total += len(names)
        p.check(len(names) == GROUP_SIZES[g], "%s: %d files, want %d" % (g, len(names), GROUP_SIZES[g]))

        # Byte-wise order must give the documented program order.
        expected = []
        for block in PROGRAM_ORDER[g]:
            if block[0] == "names":
                expected.extend(block[1])
            else:
                _, fam, first, last, prog_a, prog_b = block
                members = ["%s_%03d.xml" % (fam, n) for n in range(first, last + 1, 6)]
                p.check(FAMILIES[g].index(fam) == first % 6, "%s: remainder of %s" % (g, fam))
                p.check(prog_a == GROUP_FIRST[g] + len(expected)
                        and prog_b == prog_a + len(members) - 1,
                        "%s: program range of %s" % (g, fam))
                expected.extend(members)
        p.check(names == expected, "%s: sorted names differ from program order" % g)
        p.check(all(n.isascii() for n in names), "%s: non-ASCII name" % g)

        # Resource names of one unit must not collide in the lookup's hash.
        res = [resource_name(n) for n in names]
        p.check(len(set(res)) == len(res), "%s: duplicate resource names" % g)
        p.check(len({name_hash(r) for r in res}) == len(res), "%s: resource hash collision" % g)

        for name in names:
            where = "%s/%s" % (g, name)
            with open(os.path.join(folder, name), "rb") as fh:
                data = fh.read()
            p.check(all(b < 128 for b in data), "%s: not ASCII" % where)
            try:
                root = ET.fromstring(data)
                p.check(root.tag == "Dravolin", "%s: root is %s" % (where, root.tag))
            except ET.ParseError as e:
                p.check(False, "%s: does not parse: %s" % (where, e))
            numbered = re.match(r"^(.*)_(\d{3})\.xml$", name)
            if numbered and numbered.group(1) in FAMILY_CURVES:
                sizes_b.append(len(data))
                text = data.decode("ascii")
                m = RE_B.match(text)
                if not p.check(m is not None, "%s: not shape B" % where):
                    continue
                inner = RE_B_ITEM.findall(m.group(1))
                outer = RE_B_ITEM.findall(m.group(2))
                count = 23 if numbered.group(1) in SHORT_FAMILIES else 24
                p.check([i for i, _ in inner] == [str(k) for k in range(1, count + 1)],
                        "%s: inner ids" % where)
                p.check([i for i, _ in outer] == ["%02d" % k for k in range(1, count + 1)],
                        "%s: outer ids" % where)
                p.check([v for _, v in inner] == [v for _, v in outer], "%s: lists differ" % where)
                p.check(all(decimals(v) == 1 for _, v in outer), "%s: precision" % where)
                all_levels[where] = [float(v) for _, v in outer]
                continue

            if name == "test.xml":
                # Its 17-digit numbers make it the one long shape-A text.
                sizes_long.append(len(data))
                check_test_xml(p, where, data)
                continue
            sizes_a.append(len(data))
            parsed = parse_shape_a(p, where, data)
            if parsed is None:
                continue
            bands, turbo_text = parsed
            turbo[where] = turbo_text
            values = [bands.get(k, "nan") for k in range(1, 25)]
            all_levels[where] = [float(v) for v in values]
            if name.startswith("dravolin_rock_variant_"):
                two = sum(1 for v in values if decimals(v) == 2)
                p.check(two >= 13, "%s: %d two-decimal bands" % (where, two))
                p.check(all(decimals(v) in (1, 2) for v in values), "%s: precision" % where)
            else:
                p.check(all(decimals(v) == 1 for v in values), "%s: precision" % where)

    p.check(total == 629, "total %d presets, want 629" % total)
    for file_name, res in RESOURCE_NAME_SAMPLES:
        p.check(resource_name(file_name) == res, "resource name of %s" % file_name)

    # The rock variants: most of their bands carry two decimals, but not all.
    variant_texts = []
    for g in ("hiphop", "rock"):
        for name in os.listdir(os.path.join(PRESET_DIR, g)):
            if name.startswith("dravolin_rock_variant_"):
                with open(os.path.join(PRESET_DIR, g, name), "rb") as fh:
                    variant_texts.extend(RE_A_BAND.match(l).group(2)
                                         for l in fh.read().decode("ascii").split("\r\n")[2:26])
    p.check(len(variant_texts) == 480, "want 20 rock variants")
    two = sum(1 for v in variant_texts if decimals(v) == 2)
    p.check(240 < two < 480, "rock variants: %d of 480 bands with two decimals" % two)
    p.check("-0.42" in variant_texts, "rock variants: no -0.42")

    # Ranges.
    flat = [v for vals in all_levels.values() for v in vals]
    p.check(min(flat) == FLOOR and max(flat) == TOP,
            "band range %.2f..%.2f, want %.1f..%.1f" % (min(flat), max(flat), FLOOR, TOP))
    for where, vals in all_levels.items():
        name = where.split("/", 1)[1]
        low = [i for i, v in enumerate(vals, 1) if v < LOAD_MIN]
        p.check(all(FLOOR <= v <= TOP for v in vals), "%s: out of range" % where)
        if name in AGGRESSIVE:
            p.check(low == AGGRESSIVE[name], "%s: bands below -16 are %s" % (where, low))
        elif name == LOFI:
            lows = [i for i in low if i <= 12]
            highs = [i for i in low if i > 12]
            p.check(len(low) == 6 and lows == list(range(1, len(lows) + 1))
                    and highs == list(range(25 - len(highs), 25)) and lows and highs,
                    "%s: bands below -16 are %s" % (where, low))
        else:
            p.check(not low, "%s: below -16 at %s" % (where, low))
        # Smooth curves: neighbouring bands never jump by more than this.
        if name in AGGRESSIVE or name == LOFI:
            limit = 14.0
        elif name.startswith("Triple_Notch_Cutter_"):
            limit = 8.0     # a notch is meant to be one band wide
        else:
            limit = 5.0
        steps = [abs(a - b) for a, b in zip(vals, vals[1:])]
        p.check(max(steps) <= limit, "%s: jump of %.1f dB between bands" % (where, max(steps)))

    # Turbo drive.
    p.check(len(turbo) == 128, "%d shape-A presets with a turbo value, want 128" % len(turbo))
    nonzero = {w: t for w, t in turbo.items() if t != "0.0"}
    p.check(len(turbo) - len(nonzero) == 107, "%d zero turbo values, want 107" % (len(turbo) - len(nonzero)))
    p.check(len(nonzero) == 21, "%d non-zero turbo values, want 21" % len(nonzero))
    edm = [w for w in nonzero if w.startswith("edm/")]
    rock = [w for w in nonzero if w.startswith("rock/Rock_")]
    p.check(len(edm) == 11 and len(rock) == 9 and "hiphop/Hip-Hop_Warm_Smooth.xml" in nonzero,
            "turbo owners: %d EDM, %d Rock_" % (len(edm), len(rock)))
    p.check(all(t in TURBO_SNAP for t in nonzero.values()), "turbo value outside the snap table")
    for must in ("0.05", "0.4", "0.5", "1.2", "1.5", "2.0", "2.5"):
        p.check(must in nonzero.values(), "turbo %s not used" % must)
    two_dec = sorted(t for w, t in nonzero.items() if decimals(t) == 2)
    p.check(two_dec == ["0.05", "0.15", "0.15", "0.25"]
            and all(w.startswith("edm/") for w, t in nonzero.items() if decimals(t) == 2),
            "two-decimal turbo values: %s" % two_dec)
    p.check(all(decimals(t) == 1 for t in turbo.values() if t not in two_dec), "turbo precision")
    for t, whole in TURBO_SNAP.items():
        p.check(math.floor(float(t) + 0.5) == whole, "turbo %s snap" % t)

    # Sizes.
    p.check(min(sizes_a) >= 1000 and max(sizes_a) <= 1300, "shape A sizes %d..%d" % (min(sizes_a), max(sizes_a)))
    p.check(min(sizes_b) >= 1800 and max(sizes_b) <= 2200, "shape B sizes %d..%d" % (min(sizes_b), max(sizes_b)))

    check_curves(p, all_levels)
    p.check(len(sizes_long) == 1 and sizes_long[0] <= 1500, "test.xml size")
    return (p.items, len(sizes_a) + len(sizes_long), len(sizes_b),
            sum(sizes_a) + sum(sizes_b) + sum(sizes_long))


def check_test_xml(p, where, data):
    text = data.decode("ascii")
    p.check(text.endswith("\r\n") and text.count("\r\n") == 28 and text.count("\n") == 28,
            "%s: not 28 CR LF lines" % where)
    lines = text[:-2].split("\r\n")
    p.check(lines[0] == '<?xml version="1.0" encoding="UTF-8"?>' and lines[1] == "<Dravolin>"
            and lines[27] == "</Dravolin>", "%s: frame" % where)
    p.check(lines[25] == '  <PARAM id="band-level-24"/>' and lines[26] == '  <PARAM id="turbo-drive"/>',
            "%s: band 24 / turbo lines" % where)
    vals = []
    for i in range(23):
        m = re.match(r'^  <PARAM id="band-level-%02d" value="([-0-9.e]+)"/>$' % (i + 1), lines[2 + i])
        if p.check(m is not None, "%s: band %d" % (where, i + 1)):
            vals.append(m.group(1))
    p.check("2.600000381469727" in vals and any("e-" in v for v in vals), "%s: float32 texture" % where)
    p.check(sum(1 for v in vals if len(v.lstrip("-").replace(".", "")) >= 12) >= 15,
            "%s: values not at full float precision" % where)
    for v in vals:
        x = float(v)
        p.check(fmt_float32(f32(x)) == v and LOAD_MIN <= x <= TOP,
                "%s: %s is not a float32 in range" % (where, v))


def check_curves(p, levels):
    """A few spot checks that names and curves agree."""
    def get(group, name):
        return levels["%s/%s" % (group, name)]

    def band(hz):
        return min(range(24), key=lambda i: abs(math.log(FREQS[i] / hz)))

    p.check(all(v == 0.0 for v in get("general", "EQ_Flat_Response.xml")), "Flat_Response is not flat")
    for n in range(1, 101):
        fam = FAMILIES["edm"][n % 6]
        v = get("edm", "%s_%03d.xml" % (fam, n))
        if fam == "Sub_Bass_Pillar":
            p.check(v[0] > 2.5 and min(v[:4]) > 1.5 and max(v[8:]) < 0.5, "Sub_Bass_Pillar_%03d" % n)
        if fam == "Hi_Air_Shelf":
            p.check(v[23] > 2.0 and max(v[:16]) < 0.5, "Hi_Air_Shelf_%03d" % n)
    for n in range(1, 101):
        g_fams = {g: FAMILIES[g][n % 6] for g in GROUPS}
        if g_fams["general"] == "Surgical_De-Harsh":
            v = get("general", "Surgical_De-Harsh_%03d.xml" % n)
            p.check(band(2000) <= v.index(min(v)) <= band(5000) and min(v) <= -2.5, "De-Harsh_%03d" % n)
        if g_fams["hiphop"] == "Kick_Cleaner":
            v = get("hiphop", "Kick_Cleaner_%03d.xml" % n)
            p.check(band(200) <= v.index(min(v)) <= band(400), "Kick_Cleaner_%03d" % n)
        if g_fams["general"] == "NS10_Emulation_Dip":
            v = get("general", "NS10_Emulation_Dip_%03d.xml" % n)
            p.check(v[0] < 0 and v[23] < 0 and max(v) == max(v[10:18]) and max(v) > 1.0, "NS10_%03d" % n)
    tel = get("edm", "EDM_Vocal_Telephone_FX.xml")
    p.check(tel[0] < -12 and tel[23] < -12 and max(tel) == max(tel[band(300):band(3000) + 1]),
            "Telephone_FX is not a band-pass")
    smile = get("general", "EQ_Loudness_Smile_Curve_(Bass_Treble_Boost).xml")
    p.check(smile[0] > 3 and smile[23] > 3 and min(smile) < 0, "Smile curve")
    club = get("pop", "Pop_Club_REady_(Aggressive_Low_High_Boost).xml")
    p.check(club[0] == TOP, "the 5.3 dB low shelf moved")


# --------------------------------------------------------------------------------------

def main(argv):
    check_only = "--check" in argv
    bank = build_all()
    again = build_all()
    if bank != again:
        sys.exit("presetgen: two builds in one run differ; something is not deterministic")
    if check_only:
        stale = []
        for g, files in bank.items():
            folder = os.path.join(PRESET_DIR, g)
            on_disk = set(os.listdir(folder)) if os.path.isdir(folder) else set()
            if on_disk != set(files):
                stale.append("%s: file set differs" % g)
            for name, data in files.items():
                path = os.path.join(folder, name)
                if not os.path.exists(path) or open(path, "rb").read() != data:
                    stale.append("%s/%s" % (g, name))
        if stale:
            sys.exit("presetgen: %d presets out of date, e.g. %s" % (len(stale), stale[:5]))
    else:
        write_all(bank)

    problems, count_a, count_b, size = validate()
    if problems:
        for line in problems[:50]:
            print("presetgen: FAIL " + line, file=sys.stderr)
        sys.exit("presetgen: %d problem(s)" % len(problems))
    counts = ", ".join("%s %d" % (g, len(bank[g])) for g in GROUPS)
    print("presetgen: %d presets OK (%s); %d shape A, %d shape B, %d bytes"
          % (sum(len(f) for f in bank.values()), counts, count_a, count_b, size))


if __name__ == "__main__":
    main(sys.argv[1:])
