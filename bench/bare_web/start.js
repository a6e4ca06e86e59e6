'use strict';
createBare({});
