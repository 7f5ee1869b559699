// The two built-in line tables of the script, Russian and English, parallel by index. They are
// generated at build time from assets/text/lines_ru.txt and lines_en.txt (one entry a line,
// "\n" a line break, "\\" a backslash) and never written afterwards.
#pragma once

#include <string>
#include <vector>

class DialogueMass {
  public:
    static constexpr int kEntries = 1343;
    static const std::vector<std::string> Rus;
    static const std::vector<std::string> Eng;
    // False while the script files are not in the tree yet: both tables are then empty.
    static const bool FromScript;
};

// The credits label: its own Russian and English text, chosen once before its first frame.
#include "platform/object.h"

class EndingTitre : public engine::Component {
  public:
    ENGINE_COMPONENT(EndingTitre)

    std::string russian;
    std::string english;

    void Start() override;

  private:
    std::string message;
};
