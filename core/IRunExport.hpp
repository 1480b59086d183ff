#pragma once

// Hands the last recorded run to the player as a file (the game over's
// export button): a file in the data folder, or a download on the web.
class IRunExport {
 public:
  virtual ~IRunExport() = default;
  virtual void ExportLastRun() = 0;
};
