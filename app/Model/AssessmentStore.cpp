#include "Model/AssessmentStore.hpp"
