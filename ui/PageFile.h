#pragma once
// The page list, assets/pages.json:
//
//   {"pages": [{"name": "Field", "panels": ["Field"], "ignoring_panels": [],
//               "soundtrack": "Field", "default_page": false,
//               "setTimeScale": true, "timeScale": 1}, ...]}
//
// Only "name" is required; the rest default as a new page does (soundtrack "-",
// time scale 1). Panels are named by their object's name. Every problem is
// reported with the file, the field and the reason: a page with a problem is
// still loaded with what could be read (an unknown panel is left out), and a
// second page of the same name is left out, since the first one would win anyway.

#include <string>
#include <vector>

#include "content/LoadProblem.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

// Reads the pages, resolving panel names among `panels`. False when there was
// any problem (the pages that could be read are in `pages` all the same).
bool LoadPageList(const std::string& path, const std::vector<CPanel*>& panels,
                  std::vector<UIAssistant::Page>& pages, std::vector<LoadProblem>& problems);

// The pages the game shows by name.
const std::vector<std::string>& GamePageNames();
// Reports every game page missing from `pages`, and a missing default page:
// without them the game cannot run. False when anything is missing.
bool HasGamePages(const std::vector<UIAssistant::Page>& pages, const std::string& path,
                  std::vector<LoadProblem>& problems);
