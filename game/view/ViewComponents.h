#pragma once
// ViewComponents: makes the world presentation's component types known to
// templates: the port's own (ClickObjectProxy, TipUpgradeProxy, LinkProxy),
// the motion proxies (RotateProxy, ScaleProxy, FloatProxy, FlickerProxy) and
// the flying icon FxCoinProxy, together with the engine's 3D and interface
// types the port's and the effects' templates use. Called at boot, by
// FactoryViewMgr before it builds the first factory and by the content
// checks; calling it again is harmless.
class ViewComponents {
public:
    static void Register();
};
