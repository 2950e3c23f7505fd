#include "Model/Assessments/AssessmentStore.hpp"
