// Parameter indices: the slots of the plug-in's value array and of every parameter copy
// (engine and voices). Named by their patch-file keys; `filterFm` (58) has no key.
#pragma once

namespace param {

inline constexpr int dcorange = 0;
inline constexpr int dcolfo = 1;
inline constexpr int dcoenvdepth = 2;
inline constexpr int dcoenvmode = 3;
inline constexpr int dcoafterdepth = 4;
inline constexpr int benderrange = 5;
inline constexpr int dcopulse = 6;
inline constexpr int dcosaw = 7;
inline constexpr int dcosub = 8;
inline constexpr int dcosublevel = 9;
inline constexpr int dconoiselevel = 10;
inline constexpr int dcopwm = 11;
inline constexpr int dcopwmrate = 12;
inline constexpr int vcfhpf = 13;
inline constexpr int vcffreq = 14;
inline constexpr int vcfreso = 15;
inline constexpr int vcfenv = 16;
inline constexpr int vcfenvmode = 17;
inline constexpr int vcflfo = 18;
inline constexpr int vcfkeyfollow = 19;
inline constexpr int vcfafterdepth = 20;
inline constexpr int vcalevel = 21;
inline constexpr int vcaenv = 22;
inline constexpr int vcaafterdepth = 23;
inline constexpr int chorusenabled = 24;
inline constexpr int chorusrate = 25;
inline constexpr int lforate = 26;
inline constexpr int lfodelay = 27;
inline constexpr int envt1 = 28;
inline constexpr int envl1 = 29;
inline constexpr int envt2 = 30;
inline constexpr int envl2 = 31;
inline constexpr int envt3 = 32;
inline constexpr int envl3 = 33;
inline constexpr int envt4 = 34;
inline constexpr int envkeyfollow = 35;
inline constexpr int portatime = 36;
inline constexpr int portamode = 37;
inline constexpr int monopoly = 38;  // also read under the key "polymode"
inline constexpr int volume = 43;    // also "mastervolume"
inline constexpr int pitchWheelPosition = 44;  // storage only: the editor's wheels
inline constexpr int modWheelPosition = 45;
inline constexpr int chordmemory = 46;
inline constexpr int chordmode = 47;
inline constexpr int chordcount = 48;
inline constexpr int chordnote0 = 49;  // chordnote0..chordnote5 are 49..54
inline constexpr int aftertouchenabled = 55;
inline constexpr int retrigdco = 56;
inline constexpr int retriglfo = 57;
inline constexpr int filterFm = 58;  // storage only, no key: VCF cutoff modulation by its input

inline constexpr int kNumParams = 59;       // slots backed by values
inline constexpr int kNumHostParams = 128;  // parameters announced to the host
inline constexpr int kCopySize = 128;       // size of the engine's and voices' parameter copies

}  // namespace param
