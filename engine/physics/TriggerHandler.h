#pragma once
// TriggerHandler: the interface a component implements to hear about the
// overlaps of trigger volumes on its object. A component derives from
// Component and from TriggerHandler and overrides what it wants; `self` is
// the collider of its own object, `other` the one it overlaps.
//
// Every handler on either object of an overlapping pair hears: enter in the
// trigger step that first finds the overlap, stay in every later step while
// it lasts, and exit in the step that finds it over, or at once when either
// collider is disabled, deactivated or destroyed. Each enter is followed by
// exactly one exit.
namespace engine {

class Collider;

class TriggerHandler {
public:
    virtual ~TriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& /*self*/, Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*self*/, Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*self*/, Collider& /*other*/) {}
};

}  // namespace engine
