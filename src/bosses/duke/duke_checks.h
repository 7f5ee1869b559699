// Level-data checks of a Duke object, for the asset validator.
#pragma once

#include <string>
#include <vector>

class Duke;

// Appends one line per problem: the lists each fight indexes, the objects it shows and hides,
// the invincible fight's lives and the end music tracks.
void CheckDukeData(const Duke& duke, int musicTracks, std::vector<std::string>& out);
