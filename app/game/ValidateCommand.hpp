#pragma once
struct Options;

// `pedalosaur validate`: one line per problem (or one JSON object with
// --json); answers the exit status, 1 when anything is wrong.
int RunValidate(const Options& options);
