#pragma once
// GameUiComponents: makes the interface component types known to templates:
// the engine's widgets and animator, the window framework (WindowInfo,
// UIRootTwoD, UIEnableAnim, LangProxy) and every window class under its class
// name, which also makes it a window WindowMgr builds. A new window is one
// line in Register. WindowMgr calls it before it builds the first window;
// content checks call it before they read templates. Calling it again is harmless.
class GameUiComponents {
public:
    static void Register();
};
