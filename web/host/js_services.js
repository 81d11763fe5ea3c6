// What the console core asks of the page, synchronously: sounds, the time of
// day and the browser's storage, in which the core keeps the best scores. The page hands its implementations in as
// Module.services when it creates the module.
mergeInto(LibraryManager.library, {
  // path: the sound file relative to the page ('SOUND/START.WAV'). Gives
  // one of the catalogue's codes.soundOpen: ok, unreadable, undecodable.
  mb_js_sound_open: function (channel, path) {
    return Module.services.soundOpen(channel, UTF8ToString(path));
  },
  // call: one of the catalogue's codes.soundCall: play, stop, rewind.
  mb_js_sound_call: function (channel, call) {
    Module.services.soundCall(channel, call);
  },
  // parts: hour, minute, second, millisecond; local time unless utc.
  mb_js_time_of_day: function (utc, parts) {
    var d = new Date();
    var p = utc
      ? [d.getUTCHours(), d.getUTCMinutes(), d.getUTCSeconds(), d.getUTCMilliseconds()]
      : [d.getHours(), d.getMinutes(), d.getSeconds(), d.getMilliseconds()];
    for (var i = 0; i < 4; ++i) HEAP32[(parts >> 2) + i] = p[i];
  },
  // A copy of a string for the core (malloc'd, freed by the core), or 0 for
  // none.
  $mbCopy__deps: ['malloc'],
  $mbCopy: function (text) {
    if (text === null || text === undefined) return 0;
    text = String(text);
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    if (!buffer) return 0;
    stringToUTF8(text, buffer, size);
    return buffer;
  },
  // The browser's storage as a plain store of named texts: how many keys,
  // the key at an index (0 for none, or for one a C string cannot carry),
  // the text of a key (0 for none); set and remove give 1 when done.
  mb_js_store_size: function () {
    return Module.services.storeSize() | 0;
  },
  mb_js_store_key__deps: ['$mbCopy'],
  mb_js_store_key: function (index) {
    var key = Module.services.storeKey(index);
    return key === null || key === undefined || String(key).indexOf('\0') >= 0 ? 0 : mbCopy(key);
  },
  mb_js_store_get__deps: ['$mbCopy'],
  mb_js_store_get: function (key) {
    return mbCopy(Module.services.storeGet(UTF8ToString(key)));
  },
  mb_js_store_set: function (key, text) {
    return Module.services.storeSet(UTF8ToString(key), UTF8ToString(text)) ? 1 : 0;
  },
  mb_js_store_remove: function (key) {
    return Module.services.storeRemove(UTF8ToString(key)) ? 1 : 0;
  },
});
