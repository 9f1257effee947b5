/*
 * Holds both languages' texts and chooses between them on lookup. The first GetInstance creates
 * the object, parses the table, and takes the language from the settings, deriving it from the
 * channel if none is saved. Later calls return the same object, and setLang changes both the live
 * language and the saved one.
 */
#include "platform/LocalizationManager.h"

#include <vector>

#include "platform/Constant.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "runtime/core/Utf8.h"
#include "runtime/settings/SettingsStore.h"

namespace nursery {

std::unique_ptr<LocalizationManager>& LocalizationManager::Slot() {
    static std::unique_ptr<LocalizationManager> s;
    return s;
}

LocalizationManager* LocalizationManager::GetInstance() {
    auto& s = Slot();
    if (s) return s.get();
    s = std::make_unique<LocalizationManager>();
    const std::string file = "My/lang";
    if (auto text = rt::Resources::LoadText(file))
        s->Parse(*text, file);
    else
        rt::Log("language table " + file + ": file missing, texts stay as set in the scenes");
    auto& st = rt::SettingsStore::Get();
    // Only a run without a saved language asks the channel: "overseas" gives English, any other,
    // including test mode's "none", Chinese. Afterwards the saved choice wins.
    if (!st.HasKey("lang")) {
        std::string channel;
        if (Constant* c = Constant::Get()) channel = c->getChannel();
        st.SetString("lang", channel == "overseas" ? english : chinese);
    }
    s->setLang(st.GetString("lang", chinese));
    return s.get();
}

// Pointers obtained from GetInstance dangle after this. The saved language stays in the settings.
void LocalizationManager::ResetInstance() { Slot().reset(); }

int LocalizationManager::Parse(const std::string& text, const std::string& file) {
    int keys = 0, lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        ++lineNo;
        // After the last line pos goes one past the size, which ends the loop. An empty text still
        // counts as one malformed line.
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        if (nl == std::string::npos && line.empty() && lineNo > 1) break;  // line feed at the end
        // Texts reach labels, the dump and the log: a line with invalid UTF-8 is kept with
        // U+FFFD in place of the bad bytes, and named once.
        if (size_t bad = rt::FindInvalidUtf8(line); bad != std::string::npos) {
            line = rt::ReplaceInvalidUtf8(line);
            rt::Log(file + ": line " + std::to_string(lineNo) + ": invalid UTF-8 at byte " +
                    std::to_string(bad + 1) + " of the line, replaced by U+FFFD");
        }
        // Empty fields are kept: "k==" is a valid entry with two empty texts, while "k=A" has two
        // fields and is skipped. Fields after the third are ignored, so a text cannot contain "=".
        std::vector<std::string> f;
        size_t a = 0;
        while (true) {
            size_t e = line.find('=', a);
            f.push_back(line.substr(a, e == std::string::npos ? std::string::npos : e - a));
            if (e == std::string::npos) break;
            a = e + 1;
        }
        if (f.size() < 3 || f[0].empty()) {
            rt::Log(file + ": line " + std::to_string(lineNo) +
                    ": expected key=中文=English, skipped: \"" + line + "\"");
            continue;
        }
        // Checking one table is enough, because Parse fills both together.
        if (dic1.count(f[0])) {
            rt::Log(file + ": line " + std::to_string(lineNo) + ": duplicate key \"" + f[0] +
                    "\", the first one is kept");
            continue;
        }
        dic1[f[0]] = f[1];
        dic2[f[0]] = f[2];
        ++keys;
    }
    return keys;
}

void LocalizationManager::setLang(const std::string& lan) {
    language = lan;
    rt::SettingsStore::Get().SetString("lang", lan);
}

// Any language other than Chinese reads the English table. nullopt tells a missing key from an
// empty text.
std::optional<std::string> LocalizationManager::GetValue(const std::string& key) const {
    const auto& d = language == chinese ? dic1 : dic2;
    auto it = d.find(key);
    if (it == d.end()) return std::nullopt;
    return it->second;
}

}  // namespace nursery
