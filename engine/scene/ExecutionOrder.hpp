#pragma once
// The slots in which components take their Update and LateUpdate steps each
// frame, applied by the scene's step loop: lower first, ties in creation
// order. A component's Start runs just before its first Update, so Starts
// follow the same order.
//
// The engine holds the two ends of the frame. Canvases step first: the first
// canvas to step dispatches this frame's touches and clicks for every canvas,
// so a click acts before any other step, just as a scripted press fed with the
// input does, and both see the same frame. Clips pose last, after every other
// step, so a clip started this frame shows this frame. Everything else takes a
// slot in the open band between; a game lists its own slots in one table of
// its own that quotes these.
namespace engine::ExecutionOrder {

inline constexpr int Canvases = -1000;
inline constexpr int OpenFirst = Canvases + 1;
inline constexpr int Default = 0;
inline constexpr int OpenLast = 999;
inline constexpr int Clips = 1000;

constexpr bool InOpenBand(int slot) { return slot >= OpenFirst && slot <= OpenLast; }

static_assert(InOpenBand(Default));

}  // namespace engine::ExecutionOrder
