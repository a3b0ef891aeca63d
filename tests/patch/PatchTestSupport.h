// Helpers for the patch tests: temporary folders, environment variables set for one test,
// file contents, and a plug-in instance built without a host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugin/VelmVST2.h"

namespace patchtest {

// A fresh folder, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    const std::filesystem::path& path() const { return root; }
    std::string file(const std::string& name) const { return (root / name).string(); }

private:
    std::filesystem::path root;
};

// Sets (or with nullopt, unsets) an environment variable until the end of the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : variable(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        if (previous) {
            setenv(variable.c_str(), previous->c_str(), 1);
        } else {
            unsetenv(variable.c_str());
        }
    }

private:
    std::string variable;
    std::optional<std::string> previous;
};

// Points every folder the plug-in reads at `root`: no settings file, no user-dirs file, so a
// new instance starts from the built-in defaults unless the test puts files there.
class IsolatedFolders {
public:
    explicit IsolatedFolders(const std::filesystem::path& root)
        : home("HOME", (root / "home").string()),
          configHome("XDG_CONFIG_HOME", (root / "config").string()),
          configDirs("XDG_CONFIG_DIRS", (root / "config-dirs").string()),
          documents("XDG_DOCUMENTS_DIR", std::nullopt) {}

private:
    ScopedEnvironment home, configHome, configDirs, documents;
};

inline std::string readFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The plug-in object needs a host callback only for its version question.
inline VstIntPtr VSTCALLBACK fakeHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

inline std::unique_ptr<VelmVST2> makePlugin() {
    return std::make_unique<VelmVST2>(fakeHost);
}

// A whole patch file with the writer's spacing, made of the given value elements.
inline std::string patchFileWith(const std::vector<std::pair<std::string, std::string>>& elements) {
    std::string text = "<?xml version=\"1.0\"?>\r\n<DaridozUrara version=\"1.0\" >\r\n";
    for (const auto& [key, number] : elements) {
        text += "            <Value property=\"" + key + "\"  type=\"number\" >\r\n                " + number +
                "\r\n            </Value>\r\n";
    }
    return text + "</DaridozUrara>\r\n";
}

// The source tree, for files the tests read (expected outputs, the factory patches).
inline std::filesystem::path sourceDir() {
    const char* dir = std::getenv("VELMORA_SOURCE_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(VELMORA_SOURCE_DIR_FALLBACK);
}

}  // namespace patchtest
