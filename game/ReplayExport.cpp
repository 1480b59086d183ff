/*
 * Asks the shelf to copy its last run into the folder given at construction, and logs the path
 * unless it is empty.
 */
#include "game/ReplayExport.hpp"

#include "engine/base/Log.hpp"
#include "game/ReplayShelf.hpp"

#include <utility>

ReplayExport::ReplayExport(const ReplayShelf& shelf, std::string intoFolder)
    : shelf_(shelf), intoFolder_(std::move(intoFolder)) {}

void ReplayExport::ExportLastRun() {
  const std::string path = shelf_.ExportLast(intoFolder_);
  if (!path.empty()) engine::Log::Info("Replay: the last run is exported to {}", path);
}
