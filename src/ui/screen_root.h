#pragma once

namespace portolan {

class AssetsLoaderManager;

/// What the screens need from the application root, which is built above them: the screen
/// framework, made on first use. The root implements it; screens find it in the loaded scenes.
class IScreenRoot {
public:
    virtual ~IScreenRoot() = default;
    virtual AssetsLoaderManager* AssetsLoader() = 0;

    /// The running root, or nullptr in tools and tests that show a screen without one.
    static IScreenRoot* Find();
};

} // namespace portolan
