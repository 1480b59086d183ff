#pragma once
// The export button's answer natively: the last run kept on the shelf is
// copied into the data folder, and the log says where.
#include "core/IRunExport.hpp"

#include <string>

class ReplayShelf;

class ReplayExport final : public IRunExport {
 public:
  ReplayExport(const ReplayShelf& shelf, std::string intoFolder);
  void ExportLastRun() override;

 private:
  const ReplayShelf& shelf_;
  std::string intoFolder_;
};
