#pragma once

namespace portolan {

/// How far away a prop still shows: the cameras draw each size to a distance of their own.
enum class PropSize { None, Small, Medium, Large };

/// The six render layers of props that the cameras cut off at their per-layer distances: props
/// by size, and the same sizes for small things a water reflection would leave out (lights,
/// flags, lettering). None is the Default layer, drawn to the far plane.
namespace RenderLayers {
inline constexpr const char* kPropsSmall = "PropsSmall";
inline constexpr const char* kPropsMedium = "PropsMedium";
inline constexpr const char* kPropsLarge = "PropsLarge";
inline constexpr const char* kNonReflectedSmall = "NonReflectedSmall";
inline constexpr const char* kNonReflectedMedium = "NonReflectedMedium";
inline constexpr const char* kNonReflectedLarge = "NonReflectedLarge";

/// The layer of a prop of that size; a layer is named on first use and keeps its number for the run.
int Props(PropSize size);
int NonReflected(PropSize size);
} // namespace RenderLayers

} // namespace portolan
