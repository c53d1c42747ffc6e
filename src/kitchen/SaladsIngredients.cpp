#include "kitchen/SaladsIngredients.h"
