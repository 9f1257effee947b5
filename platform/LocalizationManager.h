// The Chinese / English text table of the game, loaded once from the resource "My/lang"
// ("key=中文=English" per line), and the current language (settings "lang").
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace nursery {

class LocalizationManager {
  public:
    static constexpr const char* chinese = "zh";
    static constexpr const char* english = "en";

    std::string language = "zh";
    std::map<std::string, std::string> dic1;  // Chinese texts
    std::map<std::string, std::string> dic2;  // English texts

    // The table, made on first use (loads "My/lang", settles the first-run language).
    static LocalizationManager* GetInstance();
    static void ResetInstance();  // forgets the table; the next GetInstance loads it again

    void setLang(const std::string& lan);
    std::optional<std::string> GetValue(const std::string& key) const;

    // Fills the two tables from the file's text; a malformed line is skipped with one log line
    // naming `file` and the line number, and invalid UTF-8 in a line is replaced by U+FFFD
    // with one such line. Returns the number of keys read.
    int Parse(const std::string& text, const std::string& file);

  private:
    static std::unique_ptr<LocalizationManager>& Slot();
};

}  // namespace nursery
