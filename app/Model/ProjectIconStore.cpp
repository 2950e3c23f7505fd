#include "Model/ProjectIconStore.hpp"
