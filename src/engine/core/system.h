// A part of the engine that joins the frame loop at fixed points (physics, interface, drawing).
#pragma once

namespace eng {

class GameObject;

class System {
public:
    virtual ~System() = default;
    // Step 1: read the platform's input.
    virtual void readInput() {}
    // Step 5, after the components' FixedUpdate: advance by one fixed step of `dt` game seconds.
    virtual void fixedStep(float /*dt*/) {}
    // Step 6: deliver pointer events to the interface.
    virtual void interfaceEvents() {}
    // Step 10: draw the frame.
    virtual void draw() {}
    // An object is about to be removed (with its children); drop what refers to it.
    virtual void objectRemoved(GameObject& /*object*/) {}
};

}  // namespace eng
