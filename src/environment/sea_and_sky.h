#pragma once

namespace portolan {

class GameObject;
class Light;

/// The open-sea look of a scene for a game hour (0 … 24): procedural sky, fog, ambient light and
/// the sun. Day from 5:30 to 20:30, night otherwise. Returns the sun.
Light* ApplySkyAndSun(float hour);

/// A sea surface named "Water" at sea level: fine cells near its centre growing toward the horizon,
/// on the moving-wave water material. Keep it centred on the ship; the waves are laid out in world
/// space, so moving it does not move the waves.
GameObject* CreateSea(float hour);

bool IsNightHour(float hour);

} // namespace portolan
