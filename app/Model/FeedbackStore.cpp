#include "Model/FeedbackStore.hpp"
