#pragma once
// Current and previous state with optional exit and enter callbacks. Switching
// to the current state still runs both callbacks: vehicles rely on re-entering.
#include <functional>

template <class T>
class StateMachine {
public:
    T m_currentState{};
    T m_prviousState{};
    std::function<void(T)> stateEnter;
    std::function<void(T)> stateExit;

    void SetBeginState(T beginState) {
        m_currentState = beginState;
        m_prviousState = T{};
    }

    void SwitchState(T state) {
        m_prviousState = m_currentState;
        if (stateExit) stateExit(m_prviousState);
        m_currentState = state;
        if (stateEnter) stateEnter(m_currentState);
    }
};
