#include "Model/Review/FeedbackStore.hpp"
