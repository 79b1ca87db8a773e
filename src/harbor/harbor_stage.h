#pragma once

namespace portolan {

class HarborManager;
class Scene;

/// Builds the harbor stage into the scene being built: the quay with its berth, bollards and
/// lamps, cranes and sheds, the town behind them, the floodlight over the berth and the harbor
/// camera (the scene's "Main Camera" when it has one), all under the root "Harbor" that carries
/// the HarborManager. Props are sorted into the three quality groups.
HarborManager* BuildHarborStage(Scene& scene);

/// Registers the templates the stage uses: the ships and the port buildings. Safe to call more
/// than once.
void RegisterHarborStageTemplates();

} // namespace portolan
