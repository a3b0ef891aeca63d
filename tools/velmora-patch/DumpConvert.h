// velmora-patch convert: single-tone Alpha Juno dumps into patch files, every dump of every
// .syx file given, each failure reported with its file and reason, and a total. Main thread.
#pragma once

#include <filesystem>

// 0 when every dump was converted, 1 when any failed or a file was kept; `outputFolder`
// may be null (patches go beside their dumps).
int convertDumps(const std::filesystem::path& input, const std::filesystem::path* outputFolder, bool force);
