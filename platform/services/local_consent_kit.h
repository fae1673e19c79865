#pragma once
// The consent-dialog kit stand-in this product ships with: the consent region is a setting,
// the dialog is drawn by the ConsentDialogPresenter, the answers live in consent.db.

#include <string>

#include "platform/services/consent_kit.h"
#include "platform/services/consent_store.h"
#include "platform/services/service_settings.h"
#include "platform/services/task_queue.h"

namespace pel {

class Engine;
class ConsentDialogPresenter;

class LocalConsentKit : public ConsentKit {
public:
    LocalConsentKit(Engine& engine, const ServiceSettings& settings, const std::string& dataDir);

    bool IsConsentLawApplicable() override { return settings_.consentLawApplies; }
    bool IsDialogVisible() const override;
    ConsentState GetConsentState(const std::string& sectionId) override { return store_.Get(sectionId); }
    void ShowDialog(const ConsentDialog& dialog, std::function<void()> onClosed) override;

    ConsentStore& Store() { return store_; }

private:
    ServiceSettings settings_;
    MainThreadQueue& queue_;
    ConsentDialogPresenter& presenter_;
    TaskOwner owner_;
    ConsentStore store_;
};

}  // namespace pel
