'use strict';

// Entry point: `node server/index.js [options]` (see README.md).
require('./src/main');
