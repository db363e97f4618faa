#pragma once
// ViewComponents: makes the world presentation's component types known to
// templates (the motion proxies RotateProxy, ScaleProxy, FloatProxy and
// FlickerProxy, the flying icon FxCoinProxy), together with the engine's 3D
// and interface types the effect templates use. Called at boot and by the
// content checks; calling it again is harmless.
class ViewComponents {
public:
    static void Register();
};
