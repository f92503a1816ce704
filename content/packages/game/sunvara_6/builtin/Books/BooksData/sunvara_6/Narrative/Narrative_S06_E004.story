// Villa Sunvara: Tides, episode 4, "Morning After".
// The morning after the lantern party: a borrowed shirt on the chair that nobody owns up to, coffee and rumours on
// the terrace, breakfast in Dario's kitchen, a thank-you gift from the village's little shop, an afternoon on the
// beach with the raft that wants to race, and in the evening Ines's boutique find, the red outfit, tried on in the
// lounge. Whoever owns the shirt, O knew about it first.
//
// Reads what the earlier episodes left: $s06001_male (for $MALE), $s06001_pool, $s06003_swim, $s06003_raft,
// $s06003_date (the plan, put off to the next day), and everyone's affinity.
//
// Read in this episode only:
//   $s06004_breakfast  whose breakfast the player took: "dario" (his eggs) or "soraya" (toast beside her book)
//
// Read by the next episodes:
//   $s06004_shirt   what the player did with the borrowed shirt: "wear" (wore it to breakfast) or "fold" (folded
//                   it on the chair)
//   $s06004_gift    the thank-you gift picked in the village shop, kept from the shop's $giftChoice (empty when
//                   nothing was picked)
//   $s06004_red     what became of Ines's red outfit: "bought" (the premium choice, now in the wardrobe) or
//                   "returned"

=== S06_E004
tags: morning

// Every line with two forms reads $MALE: it comes from the title on the first evening's place card.
set $MALE = $s06001_male == true
if $playername == null or $playername == ""
  set $playername = "Alex"
end
set $giftChoice = ""
set $swimmer = trait("name", $s06003_swim)
@ scene DAYWEAR bedroom_day In
@ playMusic S06_Music_Lanterns
Morning. Salt in the hair, sand in the sheets, and a shirt on the chair that is not yours.
Me (thinking): Blue linen, sleeves rolled, smells of lantern smoke. Somebody lent it to me last night. But who?
@ playSound S06_Phone_Buzz
svtext: Nice shirt. It suits you better than its owner. – O
Me (surprised): O again! Before coffee! Does O ever sleep?
choose
  - me_happy: Put the shirt on. Let its owner come and claim it.
      set $s06004_shirt = "wear"
      @ tryOutfit_start DAYWEAR 5
      Me (happy): If it suits me better, it stays on me until somebody says please.
  - me_serious: Fold it on the chair and pick something of my own.
      set $s06004_shirt = "fold"
      Me (thinking): Folded, corners neat. Whoever it is will see I have manners, even after a night swim.
end
// The borrowed shirt is worn all day, until the evening's outfit; whoever folds it dresses from the wardrobe.
if $s06004_shirt == "wear"
  Me (thinking): Sleeves rolled, collar open. Now only a face that says I slept perfectly.
else
  Me (thinking): First things first. The wardrobe, and something that says I slept perfectly, thank you.
  @ closet DAYWEAR
  @ playerDress
end
Me (happy): There. Nobody will guess I swam out into the bay at midnight.
-> S06_E004_Terrace

=== S06_E004_Terrace
@ scene DAYWEAR terrace_day In
The terrace smells of coffee and gossip. Mostly gossip.
@ actor mireille_happy right
Mireille (happy): Good morning, {$playername}! The whole house is talking about the lanterns. And the swim.
if $s06004_shirt == "wear"
  Mireille (suspicious): And the shirt. I know that shirt. I've ironed that shirt.
  Me (thinking): She knows whose it is. She will not say. She is enjoying this far too much.
else
  Mireille (serious): You look rested. Suspiciously rested. Nobody looks rested after a lantern party.
end
@ actor lucan_excited left
Lucan (excited): Rumour number one: somebody rowed over from the point last night. Rumour number two: it was me.
Mireille (happy): Rumour number two is false. You can't row. We've seen you try.
Lucan (sad): The boat went in circles. Circles are still a direction.
@ goout all
if $s06003_swim == "tobin"
  Tobin (outscreen): The shirt's mine. Keep it. It never looked that good on me.
elif $s06003_swim == "lucan"
  Lucan (outscreen): The shirt's mine! I'd lend you a boat too, but, you know. Circles.
elif $s06003_swim == "soraya"
  Soraya (outscreen): The shirt's my brother's. He left it here ten summers ago. It has a lot of history.
else
  Mireille (outscreen): The shirt belongs to the house. Everything here does, after a summer.
end
// The plan made on the roof last night keeps for a day: the next episode opens on it.
if $s06003_date == "cliff"
  Me (thinking): The cliff walk with {$swimmer} was meant to be at sunrise. We slept through it. Tomorrow, then.
else
  Me (thinking): And the night market with {$swimmer} only opens once a week. Tomorrow night, it turns out.
end
Me (thinking): A thank-you is in order. The village shop opens at ten, and I have a pocket full of gems.
-> S06_E004_Kitchen

=== S06_E004_Kitchen
@ scene DAYWEAR kitchen_day In
The way to the village runs through the kitchen, and the kitchen belongs to Dario.
@ actor dario_serious right
Dario (serious): Stop. Nobody walks through my kitchen on an empty stomach. It is a rule. I made it this morning.
Me (happy): I was only going to the village. To buy a thank-you.
Dario (suspicious): For the owner of the shirt. Everybody knows about the shirt. The onions know about the shirt.
if $s06004_shirt == "wear"
  Dario (excited): And you wear it to breakfast! Bold. I respect bold. I put bold in my sauces.
else
  Dario (happy): Folded on the chair, I hear. Mireille says the corners are perfect. She is moved. She hides it.
end
Dario (serious): Ines went down to the harbour at dawn. She said "boutique" and "a colour". She did not say which.
@ actor soraya_serious left
Soraya (serious): He's been singing to a pan of eggs since seven. The eggs are on their third verse.
Dario (excited): The eggs love it. Sit! Eat! Then go and buy your thank-you.
Me (thinking): Two places laid. Dario's eggs, with lemon and far too much pepper, or toast beside Soraya and her book.
choose
  - me_happy: Eat Dario's eggs, and ask for the recipe.
      set $s06004_breakfast = "dario"
      Dario (happy): The recipe is simple. You sing to them until they are ready. They tell you when.
      Me (surprised): How do eggs tell you anything?
      Dario (serious): They stop listening.
      @ affinity dario 1 show
  - me_happy: Take the toast, and the chair beside Soraya.
      set $s06004_breakfast = "soraya"
      Soraya (happy): You can have the chair. Not the book. Chapter fourteen, and the butler is lying again.
      if $s06001_pool == "soraya"
        Me (happy): He lied in chapter nine, too. You told me so I could relax.
        Soraya (surprised): You remembered the butler. Nobody remembers the butler.
      else
        Me (suspicious): Again? Why does anybody keep him on?
        Soraya (happy): Because he makes very good toast. Like this toast. Which I made.
      end
      @ affinity soraya 1 show
end
@ goout all
-> S06_E004_Village

=== S06_E004_Village
@ scene DAYWEAR garden_day In
The path to the village runs through the lemon trees. The shop is a blue door with a bell that never stops ringing.
@ itemShop Gifts
Me (thinking): Something small, something that says thank you for the shirt and the swim.
if $giftChoice == "flowers"
  Me (happy): Flowers from the bucket by the door, still dripping. Nobody stays cross with flowers.
elif $giftChoice == "bracelet"
  Me (happy): A bracelet of little blue shells. It rattles like the bay when the tide turns.
elif $giftChoice == "shades"
  Me (happy): Sunglasses, very dark, very glamorous. Now whoever lent me the shirt can hide how pleased they are.
elif $giftChoice == "pearls"
  Me (surprised): Pearls. For a shirt. Too much? Maybe. But it was a very nice shirt.
elif $giftChoice == "perfume"
  Me (happy): A tiny bottle of lemon-blossom perfume. It smells of this whole summer.
else
  Me (thinking): Nothing feels right. I'll bring lemons from the garden instead. Lemons always feel right.
end
// The shop's pick lives only in this episode; the next one reads the gift from here.
set $s06004_gift = $giftChoice
if $giftChoice != null and $giftChoice != ""
  Me (happy): Wrapped in yesterday's paper. Perfect. Well, nearly perfect.
  @ affinity $s06003_swim 1 show
end
@ playSound S06_Phone_Buzz
svtext: Good choice. Wear something red tonight. – O
Me (suspicious): Something red? I don't own anything red. Do I?
-> S06_E004_Beach

=== S06_E004_Beach
@ scene DAYWEAR beach_day In
Afternoon. The {$s06003_raft} lies upside down on two crates, and Tobin crawls out from under it with a pencil.
@ actor tobin_serious right
Tobin (serious): Regatta's tomorrow. Every boat in the bay. The {$s06003_raft} wants to go.
Me (surprised): The raft wants to?
Tobin (happy): She told me. Rafts say things, if you lie under them long enough.
@ actor lucan_excited left
Lucan (excited): And I'm training for it! Not rowing. We agreed, no rowing. I'm training to cheer.
Tobin (suspicious): Somebody took the old rowing boat out again last night. Brought it back with the oars crossed.
Lucan (surprised): Nobody here crosses the oars. Not even me, and I do everything wrong with oars.
choose
  - me_serious: Hold the plank while Tobin measures for a mast.
      Tobin (happy): Good hands. A mast, then. I'll do it tonight, if I can't sleep.
      @ affinity tobin 1 show
  - me_excited: Time Lucan's cheering, from the top.
      Lucan (excited): Go, {$s06003_raft}! Go! Legendary raft! How was that?
      Me (happy): Loud. Very loud. Forty seconds, and a seagull left.
      Lucan (happy): A personal best. The seagull will be back. They always come back for the finish.
      @ affinity lucan 1 show
end
Me (thinking): Oars crossed, like a signature. Whoever is rowing at night wants somebody to notice.
@ goout all
-> S06_E004_Lounge

=== S06_E004_Lounge
@ scene EVENINGWEAR lounge_night In
Evening. The lounge glows, the shutters are open and the bay is the colour of the inside of a shell.
@ actor ines_excited left
Ines (excited): There you are! I found it in the boutique by the harbour. It's been waiting for you. Try it on!
@ tryOutfit_start EVENINGWEAR 2
Me (surprised): Red. Very red. O is going to be unbearable about this.
@ tryOutfit_zoom IN
Ines (happy): Turn around. Slowly. Oh, it's you. It's completely you.
@ tryOutfit_zoom OUT
Ines (serious): The boutique holds it until tonight. After that it goes back on the rail for somebody less brave.
choose
  - *TRYOUTFIT* me_happy: Keep the red outfit.
      set $s06004_red = "bought"
      @ tryOutfit_end BUY
      Me (happy): Sold. I'm wearing it to every dinner until the end of the summer.
      @ affinity ines 1 show
  - me_serious: Give it back to Ines, with thanks.
      set $s06004_red = "returned"
      @ tryOutfit_end NO
      Me (thinking): It's lovely. It's just not me. Not yet, anyway.
      Ines (sad): Your loss. And the boutique's. Mostly the boutique's.
end
if dressClass("elegant")
  Ines (happy): Now that is an evening outfit. The whole bay will see you from the point.
  @ dressUsed
  if dressClass("elegant", "used")
    Me (happy): Worn once, remembered for ever. Or at least until breakfast.
  end
else
  Ines (serious): You'll need something grander for the regatta ball. Keep it in mind.
end
if $s06004_breakfast == "dario"
  Dario (outscreen): Supper in ten minutes! I sang to it. It is listening beautifully.
else
  Soraya (outscreen): Dario has started singing to the supper. Bring the toast. We may need a spare meal.
end
@ goout all
@ scene SLEEP bedroom_night In
@ playerDress SLEEP
Me (thinking): The shirt on the chair, the gift on the table, and somewhere out on the bay, a little light rowing home.
@ playSound S06_Phone_Buzz
svtext: Sleep well. Tomorrow, the regatta. Bring the shirt. – O
Me (thinking): Bring the shirt. Why would O want the shirt? Unless O is the one who lent it.
