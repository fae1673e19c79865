/*
 * Shows the consent dialog through the presenter and, once it closes, stores the answers by
 * section id before posting the caller's close callback.
 */
#include "platform/services/local_consent_kit.h"

#include "platform/core/engine.h"
#include "platform/services/consent_dialog_presenter.h"

namespace pel {

LocalConsentKit::LocalConsentKit(Engine& engine, const ServiceSettings& settings, const std::string& dataDir)
    : settings_(settings), queue_(engine.System<MainThreadQueue>()), presenter_(engine.System<ConsentDialogPresenter>()) {
    store_.Open(dataDir);
}

bool LocalConsentKit::IsDialogVisible() const { return presenter_.Visible(); }

void LocalConsentKit::ShowDialog(const ConsentDialog& dialog, std::function<void()> onClosed) {
    std::vector<std::string> ids;
    for (const auto& s : dialog.sections) ids.push_back(s.id);
    presenter_.Begin(dialog, [this, ids, token = owner_.Token(), onClosed = std::move(onClosed)](
                                 const std::vector<bool>& toggles) {
        // The presenter holds this callback, so the token is checked before any member of the kit
        // is touched.
        if (token.expired()) return;
        // Toggles pair with sections by position; three sections and two toggles leave the third
        // answer unchanged.
        for (size_t i = 0; i < ids.size() && i < toggles.size(); ++i)
            store_.Set(ids[i], toggles[i] ? ConsentState::Yes : ConsentState::No);
        if (onClosed) queue_.Post(token, onClosed);
    });
}

}  // namespace pel
