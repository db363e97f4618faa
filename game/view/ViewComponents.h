#pragma once
// ViewComponents: makes the component types of the port's templates known:
// the interface widgets and animator (the floating panels), and the port's
// own (ClickObjectProxy, TipUpgradeProxy, LinkProxy). FactoryViewMgr calls it
// before it builds the first factory; content checks call it before they read
// templates. Calling it again is harmless.
class ViewComponents {
public:
    static void Register();
};
