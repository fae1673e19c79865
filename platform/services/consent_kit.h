#pragma once
// The consent-dialog kit: whether the consent law applies, a dialog of toggled sections with
// privacy-policy links, and the stored answer per section (unanswered, no, yes).

#include <functional>
#include <string>
#include <vector>

namespace pel {

enum class ConsentState { Unknown = 0, No = 1, Yes = 2 };
const char* StateName(ConsentState s);

struct ConsentSection {
    std::string id;
    std::string title;
    std::string description;
    bool toggleInitiallyOn = true;
};

// A dialog as the builder leaves it: sections with a toggle, then the policy links.
class ConsentDialog {
public:
    ConsentDialog& AddSectionWithToggle(std::string id, std::string title, std::string description,
                                        bool initialValue) {
        sections.push_back({std::move(id), std::move(title), std::move(description), initialValue});
        return *this;
    }
    // `captions` name the links as the dialog shows them (a link without one shows its address).
    ConsentDialog& AddPrivacyPolicies(std::vector<std::string> links, std::vector<std::string> captions = {}) {
        captions.resize(links.size());
        for (size_t i = 0; i < links.size(); ++i) {
            privacyPolicies.push_back(std::move(links[i]));
            policyCaptions.push_back(std::move(captions[i]));
        }
        return *this;
    }
    std::vector<ConsentSection> sections;
    std::vector<std::string> privacyPolicies;
    std::vector<std::string> policyCaptions;  // one per link, may be empty
};

class ConsentKit {
public:
    virtual ~ConsentKit() = default;
    virtual bool IsConsentLawApplicable() = 0;
    virtual bool IsDialogVisible() const = 0;
    virtual ConsentState GetConsentState(const std::string& sectionId) = 0;
    // Shows the dialog; when the user closes it the kit stores every section's toggle and
    // then calls `onClosed` on the main thread.
    virtual void ShowDialog(const ConsentDialog& dialog, std::function<void()> onClosed) = 0;
};

}  // namespace pel
