// Checks the references that dialogue, cutscene and music data hold in a scene file: line
// indices, portrait numbers, voice, track and sound indices, cutscene events and caption lengths.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/registry.h"

struct DialogueDataLimits {
    int lines = 0;  // entries of the line tables
    int portraits = 15;
    int voices = 0;  // clip tables of the audio service, when the scene holds none itself
    int tracks = 0;
    int sounds = 0;
    std::set<int> events;  // event numbers listed in the event table
    bool checkEvents = false;
};

// One line per problem, naming the file and the object.
std::vector<std::string> CheckDialogueData(const engine::Json& scene, const std::string& file,
                                           DialogueDataLimits limits);
