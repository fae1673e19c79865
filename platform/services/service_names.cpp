// Names of the services' enumerations, as log lines and scene dumps show them.
#include "platform/services/analytics_service.h"
#include "platform/services/consent_kit.h"
#include "platform/services/primary_ads.h"
#include "platform/services/secondary_ads.h"

namespace pel {

// Returns string literals, so callers may keep the pointer and must not free it; the same holds
// for the other functions here. With no default case, compilers that check enum switches can warn
// when a new enumerator lacks a name.
const char* ErrorName(PrimaryInitializationError e) {
    switch (e) {
        case PrimaryInitializationError::Unknown: return "UNKNOWN";
        case PrimaryInitializationError::InternalError: return "INTERNAL_ERROR";
        case PrimaryInitializationError::InvalidArgument: return "INVALID_ARGUMENT";
        case PrimaryInitializationError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it then
    // reads the same as Unknown.
    return "UNKNOWN";
}

// Chosen by argument type, as are the other ErrorName overloads. LocalPrimaryAds produces three of
// these itself besides InvalidArgument's use for an empty placement: InitializeFailed,
// InternalError and NoFill.
const char* ErrorName(PrimaryLoadError e) {
    switch (e) {
        case PrimaryLoadError::Unknown: return "UNKNOWN";
        case PrimaryLoadError::InitializeFailed: return "INITIALIZE_FAILED";
        case PrimaryLoadError::InternalError: return "INTERNAL_ERROR";
        case PrimaryLoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case PrimaryLoadError::NoFill: return "NO_FILL";
        case PrimaryLoadError::Timeout: return "TIMEOUT";
    }
    return "UNKNOWN";
}

// Names shared with the other error enumerations, such as INTERNAL_ERROR, give the same text, so a
// log line needs its own context to tell a failed show from a failed load.
const char* ErrorName(PrimaryShowError e) {
    switch (e) {
        case PrimaryShowError::Unknown: return "UNKNOWN";
        case PrimaryShowError::NotInitialized: return "NOT_INITIALIZED";
        case PrimaryShowError::NotReady: return "NOT_READY";
        case PrimaryShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
        case PrimaryShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case PrimaryShowError::NoConnection: return "NO_CONNECTION";
        case PrimaryShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case PrimaryShowError::InternalError: return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

// SKIPPED and COMPLETED are the two states LocalPrimaryAds reports when an advert closes.
const char* StateName(PrimaryShowCompletionState s) {
    switch (s) {
        case PrimaryShowCompletionState::Skipped: return "SKIPPED";
        case PrimaryShowCompletionState::Completed: return "COMPLETED";
        case PrimaryShowCompletionState::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

const char* PositionName(BannerPosition p) {
    switch (p) {
        case BannerPosition::TopLeft: return "TOP_LEFT";
        case BannerPosition::TopCenter: return "TOP_CENTER";
        case BannerPosition::TopRight: return "TOP_RIGHT";
        case BannerPosition::BottomLeft: return "BOTTOM_LEFT";
        case BannerPosition::BottomCenter: return "BOTTOM_CENTER";
        case BannerPosition::BottomRight: return "BOTTOM_RIGHT";
        case BannerPosition::Center: return "CENTER";
    }
    // An out-of-range position reads as the bottom centre, which is also the position
    // LocalPrimaryAds starts with.
    return "BOTTOM_CENTER";
}

// Anything other than Accepted reads as Denied, so an enumerator added later would too until it is
// handled here.
const char* StatusName(SecondaryConsentStatus s) {
    return s == SecondaryConsentStatus::Accepted ? "Accepted" : "Denied";
}

// These names keep the enumerators' own spelling, unlike the upper-case names of the primary
// network.
const char* StatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // A value outside the enumerators falls back to an unavailable name, so it cannot be read as
    // Available.
    return "UnavailableOther";
}

// Unknown stays distinct from No, so a dump can tell an undecided section from a refused one.
const char* StateName(ConsentState s) {
    switch (s) {
        case ConsentState::Unknown: return "Unknown";
        case ConsentState::No: return "No";
        case ConsentState::Yes: return "Yes";
    }
    // An out-of-range state is shown as undecided rather than as an answer.
    return "Unknown";
}

}  // namespace pel
