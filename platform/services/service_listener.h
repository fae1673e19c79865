#pragma once
// Base of the listener interfaces that services call back later: the services hold a weak
// token of the listener, so an answer for a listener that has gone is dropped.

#include <memory>

namespace pel {

class ServiceListener {
public:
    ServiceListener() : life_(std::make_shared<int>(0)) {}
    ServiceListener(const ServiceListener&) : life_(std::make_shared<int>(0)) {}
    ServiceListener& operator=(const ServiceListener&) { return *this; }
    virtual ~ServiceListener() = default;
    std::weak_ptr<void> ListenerToken() const { return life_; }

private:
    std::shared_ptr<int> life_;
};

}  // namespace pel
