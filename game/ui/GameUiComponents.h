#pragma once
// GameUiComponents: makes the interface component types known to templates:
// the engine's widgets and animator, the window framework (WindowInfo,
// UIRootTwoD, UIEnableAnim, LangProxy) and every window class under its class
// name, which also makes it a window WindowMgr builds. A new window is one
// line in Register. WindowMgr calls it before it builds the first window;
// content checks call it before they read templates. Calling it again is harmless.
//
// LinkEconomy fills the economy's slots for the windows it opens (the offline
// offer); start-up calls it before the main state is entered.
class GameUiComponents {
public:
    static void Register();
    static void LinkEconomy();
};
