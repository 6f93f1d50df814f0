#pragma once

#include <map>
#include <string>
#include <vector>

namespace pellar {

class ProcessMessageManager;

// Turns key texts ("key=default text") into display texts through the
// localization extension, asking it at most once per distinct key per run.
class LocalizationClient {
public:
    explicit LocalizationClient(ProcessMessageManager *owner) : manager(owner) {}

    // The text to show: a reference into the cache, or to the argument itself when it
    // is passed through untranslated.
    const std::u16string &localize(const std::u16string &keySpecification);
    std::u16string fetchLocalizedText(const std::u16string &fullKey, const std::u16string &dictionaryPath) const;

    ProcessMessageManager *manager;
    std::map<std::u16string, std::u16string> cache;
    // When set, every key that localize adds to the cache is listed here first, so that
    // a caller whose work fails part-way can take the additions back (forget).
    std::vector<std::u16string> *addedKeys = nullptr;
    // Removes the listed keys from the cache; throws nothing.
    void forget(const std::vector<std::u16string> &keys) noexcept;
    std::u16string dictionaryFolder;
    std::u16string keyPrefix;
};

// Asks the localization extension under which locale the applet runs and stores the
// answer, unchanged; "en_US" when the extension gives no answer.
std::u16string fetchLocale(ProcessMessageManager &manager);

}  // namespace pellar
