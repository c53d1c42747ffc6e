// SaladsIngredients: a list of ingredient-code lists kept with the restaurant; it starts empty and
// nothing fills it yet.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

class SaladsIngredients : public engine::Behaviour<SaladsIngredients> {
public:
    std::vector<std::vector<std::string>> myList;
};
